#pragma once

#include <QWidget>

class TFormDerive;
class TFormPrincipale;

// The launcher: an empty background over the screen that shows one
// simulation window at a time, as its Tag says (1 selection, 2 drift, 0 stop).
class TFormLanceur : public QWidget {
    Q_OBJECT
public:
    TFormLanceur();

    // The windows it switches between, created after it.
    void setWindows(TFormPrincipale *principale, TFormDerive *derive);

    // The switching loop; it runs once, for the whole life of the program.
    void FormActivate();
    // Ends the program from outside the menus (window manager, session end,
    // SIGTERM): closes every open box and window, whatever is shown, and
    // from then on no window is shown again.
    void quitProgram();
    // Minimises the launcher and the simulation window shown.
    void minimizeProgram();
    // Brings both back from the task bar, the simulation window above the launcher.
    void restoreProgram();
    // Whether quitProgram has been called: nothing new may open any more.
    bool quitRequested() const { return quitRequested_; }

    int Tag = 1;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    TFormPrincipale *principale_ = nullptr;
    TFormDerive *derive_ = nullptr;
    bool activated_ = false;
    bool quitRequested_ = false;
    bool closingByLoop_ = false;
    bool restoring_ = false;

    // Ends the switching: the launcher closes and the program quits.
    void endSwitching();
#ifdef Q_OS_WASM
    // Shows the window Tag names, or ends; in a browser each window's
    // closing calls it again, where the desktop loops.
    void showNextWindow();
#endif
};
