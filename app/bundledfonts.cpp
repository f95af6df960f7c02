/*
 * Hands each matching file directly inside one folder to QFontDatabase; an absent folder lists no
 * files and gives 0.
 */
#include "bundledfonts.h"

#include <QDir>
#include <QFontDatabase>

int addBundledFonts(const QString &folder)
{
    int added = 0;
    const QDir fonts(folder);
    for (const QString &name : fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files))
        added += QFontDatabase::addApplicationFont(fonts.filePath(name)) != -1;
    return added;
}
