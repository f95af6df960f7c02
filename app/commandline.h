#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. It is read before any window or display
// exists, so that --help and --version work on a server or over ssh.
struct CommandLine {
    bool help = false;
    bool version = false;
    QString panels;  // --panels DIR, empty when not given
    QString scenario;  // a scenario file to open at start, empty when none
    QString error;   // a French message when the line cannot be understood
};

// Reads the arguments after the program name. Qt's own options (-platform,
// -display, -session...) are let through for QApplication.
CommandLine parseCommandLine(const QStringList &arguments);

// Why the folder given by --panels cannot serve, in French: missing, or
// without the panels (in it or in its anims/); empty when it holds them.
// Relative folders are taken from currentDir.
QString panelFolderProblem(const QString &folder, const QString &currentDir);

// Why the panels cannot be found, in French, or empty: the folder given by
// --panels (option, empty when none) as above; without it, when neither the
// current directory nor the folder installed with the program (programDir
// its folder) holds panels, the folders looked in.
QString panelsProblem(const QString &option, const QString &currentDir, const QString &programDir);

// "Bralune 1.0.0".
QString versionText();
// The short French usage printed by --help; installedFolder is where the
// installed panels are looked for.
QString helpText(const QString &installedFolder);
