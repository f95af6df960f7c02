#pragma once

#include <QString>
#include <QStringList>

class Dialogs;

// Whether a box opened now would reach a screen. Asked before QApplication
// exists, which would abort without the display its platform needs: an X11
// or Wayland display must be named, and the offscreen and minimal platforms
// (tests, servers) show nobody anything. `arguments` are the program's, where
// Qt's own -platform may be.
bool startBoxCanBeSeen(const QStringList &arguments);

// Says in a box why the program stops before its windows (a problem from the
// command line or the panel folders), for a teacher who started it from a
// desktop shortcut and sees no terminal.
void reportStartProblem(Dialogs &dialogs, const QString &problem);
