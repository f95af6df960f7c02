#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QPrinter;
class QScrollArea;
class QWidget;

// Shrinks a dialog that would not fit on its screen (a small screen at a
// 200 % scale), so that its buttons stay within reach, and centres it.
void fitOnScreen(QDialog &dialog, QWidget *parent);
// Whether the screen a window opens on (its parent's, when it has one) is too
// narrow for a slider and a row of buttons side by side: 1024 x 768 at 200 %.
bool narrowScreen(const QWidget &window, QWidget *parent);
// The view in a frameless scroll area that resizes it: kept at its smallest
// readable size, it scrolls in a window smaller than that.
QScrollArea *scrollingView(QWidget *view, QWidget *parent);

// What a teacher says of a lesson: its title, its consigne (several lines)
// and whether it launches when opened.
struct LessonDescription {
    QString titre, consigne;
    bool lancer = false;
};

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
    // A save-file dialog titled title, proposing the path proposed and
    // offering the name filters ("Image PNG (*.png)"...), filter chosen first.
    // Returns the path chosen, empty when the user cancels; filter then holds
    // the filter chosen. The dialog never asks about replacing a file: the
    // caller settles the final name first, then asks with confirmReplace.
    virtual QString chooseSaveFile(QWidget *parent, const QString &title, const QString &proposed,
                                   const QStringList &filters, QString &filter) = 0;
    // Asks whether the existing file at path may be replaced; true for "Oui".
    virtual bool confirmReplace(QWidget *parent, const QString &path) = 0;
    // An open-file dialog titled title, starting in folder, offering the name
    // filters; the path chosen, empty when the user cancels (or, by default,
    // where no dialog can be shown).
    virtual QString chooseOpenFile(QWidget *parent, const QString &title, const QString &folder,
                                   const QStringList &filters);
    // Asks for the title, consigne and launch of a lesson about to be saved,
    // starting from `lesson`; false when the user cancels. By default, where
    // no dialog can be shown, the lesson is kept as it is.
    virtual bool describeLesson(QWidget *parent, LessonDescription &lesson);
    // A window of the program's own (the summary, the individuals) about to
    // be shown over another; nothing by default: tests and benches look at it
    // here, then close it.
    virtual void windowOpening(QDialog &window);
};

// The real boxes: QMessageBox, QPrintDialog and QFileDialog.
class BoxDialogs : public Dialogs {
public:
    void warning(QWidget *parent, const QString &text) override;
    void error(QWidget *parent, const QString &text) override;
    bool choosePrinter(QWidget *parent, QPrinter &printer) override;
    QString chooseSaveFile(QWidget *parent, const QString &title, const QString &proposed, const QStringList &filters,
                           QString &filter) override;
    bool confirmReplace(QWidget *parent, const QString &path) override;
    QString chooseOpenFile(QWidget *parent, const QString &title, const QString &folder,
                           const QStringList &filters) override;
    bool describeLesson(QWidget *parent, LessonDescription &lesson) override;
};
