#include "ulanceur.h"

#include "uderive.h"
#include "uprincipale.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWindow>

#ifdef Q_OS_WASM
#include <emscripten/emscripten.h>
#endif

TFormLanceur::TFormLanceur()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormLanceur"));
    setWindowTitle(QStringLiteral("FormLanceur"));
    // Screen readers say the program's name, not the internal caption.
    setAccessibleName(QStringLiteral("Bralune"));
    setWindowState(Qt::WindowMaximized);
    setEnabled(false);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));  // the system's window colour
    setPalette(palette);
}

void TFormLanceur::setWindows(TFormPrincipale *principale, TFormDerive *derive)
{
    principale_ = principale;
    derive_ = derive;
    // Each simulation window must stay above the launcher, whatever the window manager.
    winId();
    for (QWidget *window : {static_cast<QWidget *>(principale_), static_cast<QWidget *>(derive_)}) {
        window->winId();
        window->windowHandle()->setTransientParent(windowHandle());
    }
}

void TFormLanceur::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    // Once the event loop runs: the whole life of the program happens in this call.
    QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TFormLanceur::FormActivate()
{
#ifdef Q_OS_WASM
    for (SimulationWindow *window : {static_cast<SimulationWindow *>(principale_), static_cast<SimulationWindow *>(derive_)})
        connect(window, &SimulationWindow::modalShowingEnded, this, &TFormLanceur::showNextWindow, Qt::QueuedConnection);
    showNextWindow();
#else
    // A panel command that comes while the windows close after a quit request
    // may still write Tag: the request alone ends the loop then.
    const auto shows = [this](int tag) { return Tag == tag && !quitRequested_; };
    do {
        if (shows(1))
            principale_->ShowModal();
        if (shows(2))
            derive_->ShowModal();
    } while (Tag != 0 && !quitRequested_);
    endSwitching();
#endif
}

#ifdef Q_OS_WASM
void TFormLanceur::showNextWindow()
{
    if (Tag == 1 && !quitRequested_)
        principale_->ShowModal();
    else if (Tag == 2 && !quitRequested_)
        derive_->ShowModal();
    else
        endSwitching();
}
#endif

void TFormLanceur::endSwitching()
{
    closingByLoop_ = true;
    close();
    QCoreApplication::quit();
#ifdef Q_OS_WASM
    // A page's event loop never returns, and nothing is left to show: the
    // page says the program has ended (index.html).
    EM_ASM({
        if (Module.braluneClosed)
            Module.braluneClosed();
    });
#endif
}

void TFormLanceur::quitProgram()
{
    Tag = 0;
    quitRequested_ = true;
    // Every box (warning, error, printer, About) runs a nested loop that the
    // window's own loop waits on: close them all, the windows then end.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *dialog = qobject_cast<QDialog *>(window);
        if (dialog && dialog->isVisible())
            dialog->reject();
    }
    for (SimulationWindow *window : {static_cast<SimulationWindow *>(principale_), static_cast<SimulationWindow *>(derive_)}) {
        if (window && window->isVisible())
            window->Close();
    }
    if (!activated_)
        QCoreApplication::quit();
}

void TFormLanceur::minimizeProgram()
{
    for (SimulationWindow *window : {static_cast<SimulationWindow *>(principale_), static_cast<SimulationWindow *>(derive_)})
        if (window && window->isVisible())
            window->showMinimized();
    showMinimized();
}

void TFormLanceur::restoreProgram()
{
    if (restoring_)
        return;
    const QScopedValueRollback<bool> guard(restoring_, true);
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    show();
    // Raised after the launcher, so that it is stacked above it at every scale.
    for (SimulationWindow *window : {static_cast<SimulationWindow *>(principale_), static_cast<SimulationWindow *>(derive_)}) {
        if (window && window->isVisible()) {
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            window->show();
            window->raise();
            window->activateWindow();
        }
    }
}

void TFormLanceur::changeEvent(QEvent *event)
{
    // Brought back from the task bar by its own entry: the window shown comes back over it.
    if (event->type() == QEvent::WindowStateChange
        && (static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMinimized)
        && !(windowState() & Qt::WindowMinimized))
        restoreProgram();
    QWidget::changeEvent(event);
}

void TFormLanceur::closeEvent(QCloseEvent *event)
{
    if (closingByLoop_) {
        event->accept();
        return;
    }
    // Closed from outside: end the program through the loop.
    event->ignore();
    quitProgram();
}
