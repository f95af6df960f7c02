#include "commands.h"

void DispatchCommand(const QString &command, std::initializer_list<CommandWord> table)
{
    for (const CommandWord &entry : table) {
        if (command == QLatin1String(entry.word) && entry.action)
            entry.action();
    }
}
