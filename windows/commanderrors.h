#pragma once

#include <QString>

#include <functional>

class Dialogs;
class QWidget;

// The errors that end a window's commands (a panel text that is not a
// number), each shown in a box over the window. A deferred reset that keeps
// failing is tried at every tick but reported once, not box over box.
class CommandErrors {
public:
    // resetPending tells whether the window's deferred reset is still to come;
    // unreadablePanel, when given, why the control panel could not be loaded
    // (empty when it was): then its fields read as empty text, and that
    // reason is reported in place of the conversion error it leads to.
    CommandErrors(QWidget *window, Dialogs *dialogs, std::function<bool()> resetPending,
                  std::function<QString()> unreadablePanel = {});

    // Runs a command; a conversion error ends it and is reported.
    void guarded(const std::function<void()> &command);
    // Shows an error that ended a command, and waits for its box to be closed.
    void report(const QString &message);
    // Tries the deferred reset: true once it has returned normally; false
    // while a box is open (ticks go on inside its loop) or when it failed.
    bool tryReset(const std::function<void()> &reset);

private:
    // The message of a conversion error, or the reason behind it.
    QString explained(const QString &conversionError) const;

    QWidget *window_;
    Dialogs *dialogs_;
    std::function<bool()> resetPending_;
    std::function<QString()> unreadablePanel_;
    QString lastResetError_;
    bool boxOpen_ = false;
};
