#pragma once

#include <QString>

#include <functional>
#include <initializer_list>

// One word a panel may send, and what the window does on it.
struct CommandWord {
    const char *word;
    std::function<void()> action;
};

// Compares the command with every word of the table, exactly and
// case-sensitively, and runs the action of each match; unknown words do nothing.
void DispatchCommand(const QString &command, std::initializer_list<CommandWord> table);
