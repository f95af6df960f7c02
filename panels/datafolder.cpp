#include "datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString &panelFolderOption()
{
    static QString folder;
    return folder;
}

} // namespace

bool holdsPanels(const QString &folder)
{
    static const char *const kDocuments[] = {"controles.qml", "texte.qml", "result.qml",
                                             "controles_derive.qml", "texte_derive.qml", "result_derive.qml"};
    const QDir anims(folder + QStringLiteral("/anims"));
    for (const char *document : kDocuments)
        if (QFileInfo(anims.filePath(QLatin1String(document))).isFile())
            return true;
    return false;
}

QString installedDataFolder(const QString &programDir)
{
#ifdef Q_OS_WIN
    // The zip and the installer put anims/ beside bralune.exe.
    return QDir::cleanPath(programDir);
#else
    return QDir::cleanPath(programDir + QStringLiteral("/../share/bralune"));
#endif
}

QString dataFolderFor(const QString &option, const QString &currentDir, const QString &programDir)
{
    if (!option.isEmpty()) {
        // Taken even without panels, so that the messages name the folder asked for.
        const QString folder = QDir(currentDir).absoluteFilePath(option);
        const QFileInfo given(folder);
        if (!holdsPanels(folder) && given.fileName() == QLatin1String("anims") && holdsPanels(given.absolutePath()))
            return QDir::cleanPath(given.absolutePath());
        return QDir::cleanPath(folder);
    }
    if (holdsPanels(currentDir) || programDir.isEmpty())
        return currentDir;
    const QString installed = installedDataFolder(programDir);
    return holdsPanels(installed) ? installed : currentDir;
}

void setPanelFolderOption(const QString &folder)
{
    panelFolderOption() = folder;
}

QString dataFolder()
{
    // The program's own folder, symbolic links resolved, so that a link in
    // another bin/ still leads to the data of the real installation.
    return dataFolderFor(panelFolderOption(), QDir::currentPath(), QCoreApplication::applicationDirPath());
}
