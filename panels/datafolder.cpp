#include "datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

bool holdsPanels(const QString &folder)
{
    return QFileInfo(folder + QStringLiteral("/anims")).isDir();
}

} // namespace

QString installedDataFolder(const QString &programDir)
{
    return QDir::cleanPath(programDir + QStringLiteral("/../share/bralune"));
}

QString dataFolderFor(const QString &currentDir, const QString &programDir)
{
    if (holdsPanels(currentDir) || programDir.isEmpty())
        return currentDir;
    const QString installed = installedDataFolder(programDir);
    return holdsPanels(installed) ? installed : currentDir;
}

QString dataFolder()
{
    // The program's own folder, symbolic links resolved, so that a link in
    // another bin/ still leads to the data of the real installation.
    return dataFolderFor(QDir::currentPath(), QCoreApplication::applicationDirPath());
}
