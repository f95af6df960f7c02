#pragma once

#include <QLibraryInfo>
#include <QString>

class QCoreApplication;

// Installs Qt's own French texts (dialog buttons, the print dialog, shortcut
// names such as "Ctrl+Entrée") from qtbase_fr.qm in `folder`. Returns false,
// and changes nothing, when the file is missing or unreadable: the program
// then starts with Qt's English texts.
bool installQtFrench(QCoreApplication &application,
                     const QString &folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
