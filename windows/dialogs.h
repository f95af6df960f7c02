#pragma once

#include <QString>

class QPrinter;
class QWidget;

// The modal boxes a window opens. Tests replace them, since no test may wait
// on a modal box.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A warning with one OK button; lines are separated by a single CR.
    virtual void warning(QWidget *parent, const QString &text) = 0;
    // An error that ended a command (a panel text that is not a number...).
    virtual void error(QWidget *parent, const QString &text) = 0;
    // The printer set-up dialog; false when the user cancels.
    virtual bool choosePrinter(QWidget *parent, QPrinter &printer) = 0;
};

// The real boxes: QMessageBox and QPrintDialog.
class BoxDialogs : public Dialogs {
public:
    void warning(QWidget *parent, const QString &text) override;
    void error(QWidget *parent, const QString &text) override;
    bool choosePrinter(QWidget *parent, QPrinter &printer) override;
};
