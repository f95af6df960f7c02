// The menu bar of the simulation window frame, the same in both windows, and
// the items that hand their work to a piece of the frame.
#include "simulationwindow.h"

#include "graphexport.h"
#include "hardyweinbergwindow.h"
#include "noticebanner.h"
#include "windowaccess.h"

#include <QLineEdit>
#include <QMenuBar>

// Runs without guarded(): addItem puts that wrapper around the menu action only, so code that
// calls this or another ...Click handler directly receives its exceptions itself.
void SimulationWindow::Imprimer1Click()
{
    export_->print();
}

void SimulationWindow::Enregistrerlegraphique1Click()
{
    export_->saveFigure();
}

void SimulationWindow::Copierlegraphique1Click()
{
    export_->copyFigure();
    notices_->show(QStringLiteral("Graphique copié : collez-le dans un document (Ctrl+V)."));
}

void SimulationWindow::Exporterlescourbes1Click()
{
    export_->exportCurves();
}

void SimulationWindow::Tableaudesvaleurs1Click()
{
    access_->showValuesTable(store, runs_, nomall1, shownGenotypeColumns());
}

void SimulationWindow::TesterHardyWeinberg1Click()
{
    // Must come first: the comparison below and the constructor both use nomall1 and nomall2,
    // which until this call hold the names read earlier.
    readAlleleNames();
    // One window at a time, named with the alleles of the panel; a closed one
    // with other names gives way to a new one.
    if (hardyWeinberg_ && hardyWeinberg_->property("alleles").toString() != nomall1 + QLatin1Char('/') + nomall2) {
        // For example, a window made for "A/a" no longer matches once the panel says "B/b": it is
        // closed if still on screen, then destroyed. With the names unchanged it is kept and
        // opened again.
        if (hardyWeinberg_->isVisible())
            hardyWeinberg_->close();
        hardyWeinberg_.reset();
    }
    if (!hardyWeinberg_) {
        // Held by both the unique_ptr and a Qt parent, without a double delete: deleting a child
        // takes it off its parent's list, and the members of this class are destroyed before
        // QObject deletes the remaining children.
        hardyWeinberg_ = std::make_unique<HardyWeinbergWindow>(nomall1, nomall2, this);
        // The next choice of the item compares against this text, so it must be built exactly as
        // in the test above.
        hardyWeinberg_->setProperty("alleles", nomall1 + QLatin1Char('/') + nomall2);
    }
    hardyWeinberg_->open();
    // Outside the creation branch, so that a window kept from an earlier choice gets the keyboard
    // in its first field too.
    hardyWeinberg_->field(0)->setFocus();
}

// Makes an item at the end of the menu, which owns it, and runs the handler through guarded(),
// where CommandErrors deals with what it throws. A null handler leaves the item unconnected.
QAction *SimulationWindow::addItem(QMenu *menu, const char *name, const QString &caption,
                                   void (SimulationWindow::*handler)())
{
    QAction *action = menu->addAction(caption);
    // QLatin1String reads one character per byte, so the name must stay plain ASCII; accents
    // belong in the caption.
    action->setObjectName(QLatin1String(name));
    // The handler is captured by value because the connection outlives this call. Called through a
    // member pointer, a virtual such as affichecourbeClick reaches the subclass's override,
    // although it is named here on the base class.
    if (handler)
        connect(action, &QAction::triggered, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    return action;
}

// Connects nothing: the caller wires the returned action.
QAction *SimulationWindow::addItemAfter(QMenu *menu, QAction *previous, const char *name, const QString &caption,
                                        const QKeySequence &shortcut)
{
    // insertAction does not take ownership, so the window is made the parent and frees the action.
    auto *action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    const QList<QAction *> items = menu->actions();
    // In a menu of three items, a previous at index 1 gives 2, and the new item goes before
    // items[2]. A previous at index 2 gives 3, past the end, and one not found gives 0; both pass
    // a null, which makes insertAction append.
    const qsizetype next = items.indexOf(previous) + 1;
    menu->insertAction(next > 0 && next < items.size() ? items[next] : nullptr, action);
    return action;
}

// Called by the constructor after export_ exists but before any action does. The print source
// given to export_ dereferences Plusieurscourbes1 and raitpais1, so nothing may print until this
// has returned.
void SimulationWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    Fichier1 = bar->addMenu(QStringLiteral("&Fichier"));
    Fichier1->setObjectName(QStringLiteral("Fichier1"));
    Enregistrerlegraphique1 = addItem(Fichier1, "Enregistrerlegraphique1", QStringLiteral("Enregistrer le graphique…"),
                                      &SimulationWindow::Enregistrerlegraphique1Click);
    Enregistrerlegraphique1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Copierlegraphique1 = addItem(Fichier1, "Copierlegraphique1", QStringLiteral("Copier le graphique"),
                                 &SimulationWindow::Copierlegraphique1Click);
    Copierlegraphique1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    Exporterlescourbes1 = addItem(Fichier1, "Exporterlescourbes1", QStringLiteral("Exporter les courbes…"),
                                  &SimulationWindow::Exporterlescourbes1Click);
    Exporterlescourbes1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    Imprimer1 = addItem(Fichier1, "Imprimer1", QStringLiteral("Im&primer"), &SimulationWindow::Imprimer1Click);
    Imprimer1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Fichier1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Quitter1 = addItem(Fichier1, "Quitter1", QStringLiteral("&Quitter"), &SimulationWindow::Quitter1Click);
    // As a shortcut, Alt+F4 goes through Quitter1Click, which sets the launcher's selector to 0
    // before closing. A close sent by the window manager ends with the same 0, set in closeEvent.
    Quitter1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));

    Affichage1 = bar->addMenu(QStringLiteral("&Affichage"));
    Affichage1->setObjectName(QStringLiteral("Affichage1"));
    Construirelacourbe1 = addItem(Affichage1, "Construirelacourbe1", QStringLiteral("Construire la courbe"),
                                  &SimulationWindow::Construirelacourbe1Click);
    // The main Enter key and the keypad's both count; the menu shows the first,
    // which Qt's French texts name "Ctrl+Entrée" (the main key is "Retour").
    Construirelacourbe1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Enter), QKeySequence(Qt::CTRL | Qt::Key_Return)});
    // A checkable item flips its own tick when chosen, so its menu action only
    // runs; the ...Click handlers flip it themselves for callers in the code.
    Graphiquesurfondblanc1 = addItem(Affichage1, "Graphiquesurfondblanc1", QStringLiteral("Graphique sur fond blanc"),
                                     &SimulationWindow::affichecourbeClick);
    raitpais1 = addItem(Affichage1, "raitpais1", QStringLiteral("Trait épais"), &SimulationWindow::affichecourbeClick);
    Plusieurscourbes1 = addItem(Affichage1, "Plusieurscourbes1", QStringLiteral("Plusieurs courbes"),
                                &SimulationWindow::affichecourbeClick);
    for (QAction *option : {Graphiquesurfondblanc1, raitpais1, Plusieurscourbes1}) {
        option->setCheckable(true);
        // setChecked emits toggled, not triggered, which is the signal addItem connects, so no run
        // starts here. One must not: the constructor is still running and affichecourbeClick is
        // pure virtual at this level.
        option->setChecked(true);
    }
    Effacerlescourbesmmorises1 = addItem(Affichage1, "Effacerlescourbesmmorises1", QStringLiteral("Effacer toutes les courbes"),
                                         &SimulationWindow::Effacerlescourbesmmorises1Click);
    // Unlike the display options above, it only repaints.
    Courbethorique1 = addItem(Affichage1, "Courbethorique1", QStringLiteral("Courbe théorique"),
                              &SimulationWindow::repaintOnly);
    Courbethorique1->setCheckable(true);
    Courbethorique1->setChecked(false);
    // Only repaints too.
    Genotypes1 = addItem(Affichage1, "Genotypes1", QStringLiteral("Génotypes"), &SimulationWindow::repaintOnly);
    Genotypes1->setCheckable(true);
    Genotypes1->setChecked(false);
    Affichage1->addSeparator();
    Tableaudesvaleurs1 = addItem(Affichage1, "Tableaudesvaleurs1", QStringLiteral("Tableau des valeurs"),
                                 &SimulationWindow::Tableaudesvaleurs1Click);
    Tableaudesvaleurs1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    TesterHardyWeinberg1 = addItem(Affichage1, "TesterHardyWeinberg1", QStringLiteral("Tester Hardy–Weinberg…"),
                                   &SimulationWindow::TesterHardyWeinberg1Click);

    // Never added to the bar: its two handlers are called by the code only.
    Menucach1 = new QMenu(QStringLiteral("Menu caché"), this);
    Menucach1->setObjectName(QStringLiteral("Menucach1"));
    effacerecran = addItem(Menucach1, "effacerecran", QStringLiteral("Effacer l'écran"), &SimulationWindow::effacerecranClick);
    affichecourbe = addItem(Menucach1, "affichecourbe", QStringLiteral("Afficher la courbe"),
                            &SimulationWindow::affichecourbeClick);

    Fentre1 = bar->addMenu(QStringLiteral("Fenêtre"));
    Fentre1->setObjectName(QStringLiteral("Fentre1"));
    // No handler for these two: choosing one does nothing until other code connects it, and
    // keepWindowTicks looks after their ticks.
    Slectionnaturelle1 = addItem(Fentre1, "Slectionnaturelle1", QStringLiteral("Sélection naturelle"), nullptr);
    Drivegntique1 = addItem(Fentre1, "Drivegntique1", QStringLiteral("Dérive génétique"), nullptr);
    for (QAction *item : {Slectionnaturelle1, Drivegntique1})
        item->setCheckable(true);
    Fentre1->addSeparator();
    Reduire1 = addItem(Fentre1, "Reduire1", QStringLiteral("Réduire"), &SimulationWindow::Reduire1Click);
    Reduire1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));

    Aide1 = bar->addMenu(QStringLiteral("&Aide"));
    Aide1->setObjectName(QStringLiteral("Aide1"));
    auteur1 = addItem(Aide1, "auteur1", QStringLiteral("A propos de l'auteur"), &SimulationWindow::auteur1Click);

    bar->addAction(QString());  // an empty entry of the bar, with no action
    Credits1 = bar->addAction(QStringLiteral("Bralune — par l'équipe Bralune"));
    Credits1->setObjectName(QStringLiteral("Credits1"));
    // Wired by hand because addItem needs a QMenu and this entry sits directly on the bar; it
    // still passes through guarded() like the menu items.
    connect(Credits1, &QAction::triggered, this, [this] { guarded([this] { auteur1Click(); }); });
}

// Call it after buildMenus, with one of the two "Fenêtre" items; anything other than
// Slectionnaturelle1 is paired with Slectionnaturelle1.
void SimulationWindow::keepWindowTicks(QAction *own)
{
    QAction *other = own == Slectionnaturelle1 ? Drivegntique1 : Slectionnaturelle1;
    // A checkable item flips its own tick when chosen; put both back at once.
    const auto restore = [own, other] {
        own->setChecked(true);
        other->setChecked(false);
    };
    // Sets the first state before the connections exist; later calls come from the signals.
    restore();
    for (QAction *item : {own, other})
        connect(item, &QAction::toggled, this, restore);
}
