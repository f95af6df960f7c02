#pragma once

#include <QWidget>

class TFormAuteur;
class TFormDerive;
class TFormPrincipale;

// The launcher: an empty background over the screen that shows one
// simulation window at a time, as its Tag says (1 selection, 2 drift, 0 stop).
class TFormLanceur : public QWidget {
    Q_OBJECT
public:
    TFormLanceur();

    // The windows it switches between, created after it.
    void setWindows(TFormPrincipale *principale, TFormDerive *derive, TFormAuteur *auteur);

    // The switching loop; it runs once, for the whole life of the program.
    void FormActivate();
    // Ends the program from outside the menus (window manager, session end,
    // SIGTERM): as "Quitter" does, whatever window is shown.
    void quitProgram();

    int Tag = 1;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    TFormPrincipale *principale_ = nullptr;
    TFormDerive *derive_ = nullptr;
    TFormAuteur *auteur_ = nullptr;
    bool activated_ = false;
    bool closingByLoop_ = false;
};
