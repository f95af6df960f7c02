#pragma once

#include <QString>

// The folder whose anims/ holds the panel documents and the About page.
// A folder given on the command line (setPanelFolderOption) comes first. Then
// the current directory, when its anims/ holds panel documents of ours, so
// that the source tree or a teacher's own copy of the panels is used as it
// always was, and an unrelated anims/ in a pupil's home is not; otherwise the
// data installed with the program, <prefix>/share/bralune beside <prefix>/bin;
// failing both, the current directory again, so that the missing-panel
// messages name the folder the program was started from.
QString dataFolder();

// The same rule for a given option (empty when none), current directory and program folder.
QString dataFolderFor(const QString &option, const QString &currentDir, const QString &programDir);

// The folder given by --panels: one holding anims/, or the anims folder itself.
void setPanelFolderOption(const QString &folder);

// Whether folder/anims holds at least one of the six panel documents.
bool holdsPanels(const QString &folder);

// Where the installed data is looked for, given the program's folder:
// ../share/bralune on Linux, the program's own folder on Windows.
QString installedDataFolder(const QString &programDir);
