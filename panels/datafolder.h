#pragma once

#include <QString>

// The folder whose anims/ holds the panel documents and the About page.
// The current directory comes first, so the source tree or a teacher's own
// copy of the panels is used as it always was; otherwise the data installed
// with the program, <prefix>/share/bralune beside <prefix>/bin; failing both,
// the current directory again, so that the missing-panel messages name the
// folder the program was started from.
QString dataFolder();

// The same rule for a given current directory and program folder.
QString dataFolderFor(const QString &currentDir, const QString &programDir);

// Where the installed data is looked for, given the program's folder.
QString installedDataFolder(const QString &programDir);
