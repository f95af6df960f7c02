// The simulation window frame: layout, menus, panels, deferred reset, keyboard.
#include "dialogs.h"
#include "graphexport.h"
#include "noticebanner.h"
#include "drawingsurface.h"
#include "memorypanel.h"
#include "qmlpanelhost.h"
#include "randomsource.h"
#include "recordingdialogs.h"
#include "savingover.h"
#include "uauteur.h"
#include "uderive.h"
#include "uprincipale.h"

#include <QAction>
#include <QClipboard>
#include <QSvgRenderer>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QQuickWidget>
#include <QDialog>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

// Adjacent string literals are joined at compile time, so BRALUNE_TEST_DIR has to expand to a
// quoted literal. The windows look for their panels in the anims folder below this path.
const QString kFixtures = QStringLiteral(BRALUNE_TEST_DIR "/fixtures/window");

// Both windows over one context, rebuilt by each test that needs them. Member order matters: the
// context takes the addresses of `tag` and `dialogs`, and the windows take the context and the
// random source, so these have to be declared first. Destruction runs backwards, so the windows go
// before what they point to. Through `tag` the windows say which one should show: 1 for selection,
// 2 for drift, and 0 once the pupil has quit.
struct Windows {
    RecordingDialogs dialogs;
    int tag = 1;
    int aboutShown = 0;
    // The function returns the same number at each call, so the drift window gets no input from
    // here that changes between test runs.
    RandomSource random{[] { return uint64_t(12345); }};
    // The context counts requests for the About window instead of opening it, and sends every box
    // and file dialog to the recorder. The shared string is one object for both windows.
    WindowContext context{&tag, [this](QWidget *) { ++aboutShown; }, &dialogs, std::make_shared<QString>()};
    TFormPrincipale principale{context};
    TFormDerive derive{context, random};

    // The folder is set before any activation because activation is what loads the panels. A test
    // may still replace it between this constructor and `activate`.
    Windows()
    {
        principale.repertoire = kFixtures;
        derive.repertoire = kFixtures;
    }
    // Shows and activates a window as the launcher would, without its nested loop.
    static void activate(SimulationWindow &window)
    {
        window.show();
        // Called by hand, so the panels are loaded by the time this returns. The reset has not run
        // yet: `raz` stays set until the event loop lets Timer1 tick.
        window.FormActivate();
    }
    // Activates a window, lets its reset pass, then makes one run.
    static void activateAndRun(SimulationWindow &window)
    {
        activate(window);
        // The macro runs the event loop while it waits, which is what lets the timer tick. The
        // 2000 ms allow for about ten ticks of 200 ms.
        QTRY_VERIFY_WITH_TIMEOUT(!window.store.raz, 2000);
        // A run asked for while `raz` is set records nothing, hence the wait above. After this
        // call the curve is in row 1 and `numcourbe` is 2.
        window.Construirelacourbe1Click();
    }
};

// A control panel that notes, at each read of nomall1, whether the printed
// document had begun (its file exists once it has).
class PrintProbePanel : public MemoryPanel {
public:
    QString GetVariable(const QString &name) const override
    {
        // One name is enough to mark a reading of the allele names. Noting nomall2 as well would
        // give two entries for one caption, and the test counts the entries.
        if (name == QLatin1String("nomall1"))
            documentBegunAtRead << QFileInfo::exists(document);
        return MemoryPanel::GetVariable(name);
    }
    // To be set before the first read; the existence test is made on this path.
    QString document;
    // Mutable because the overridden GetVariable is const yet has to add to the list.
    mutable QList<bool> documentBegunAtRead;
};

// Names the entries of a menu or bar in order, so that a single comparison checks both presence
// and position. An entry with no object name, such as an unnamed separator, gives an empty string.
QStringList actionNames(const QList<QAction *> &actions)
{
    QStringList names;
    // The action that opens a submenu is named after its QMenu, since that is the object carrying
    // the name the tests look for.
    for (QAction *action : actions)
        names << (action->menu() ? action->menu()->objectName() : action->objectName());
    return names;
}

} // namespace

// QTest runs the private slots in the order declared here. A slot ending in _data fills the table
// for the slot of the same name, which then runs once per row with its values fetched by QFETCH.
class WindowsTest : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void menuBar();
    void windowTicks_data();
    void windowTicks();
    void panelsLoadFromRepertoire();
    void resetAtNextTick();
    void displayOptionTakesARow();
    void failingResetReportedOnce();
    void failingResetOneBoxWhileOpen_data();
    void failingResetOneBoxWhileOpen();
    void shortcutsWorkInsidePanels();
    void missingPanelLeavesWindowUsable();
    void switchingInsideAPanelCommand();
    void printing();
    void savingTheFigure();
    void replacingAskedForTheFileWritten_data();
    void replacingAskedForTheFileWritten();
    void failedWriteKeepsTheOldFile();
    void unwritableFileChangesNothing_data();
    void unwritableFileChangesNothing();
    void copyingTheFigure();
    void exportingTheCurves();
    void boxesShowPlainText_data();
    void boxesShowPlainText();
    void dialogsFitOnTheScreen();
    void windowsCoverTheirOwnScreen();
};

// Each half is an integer division of the client size: 1024 / 2 = 512 and 748 / 2 = 374. The two
// lower quadrants are 2 pixels taller than the upper ones.
void WindowsTest::layout_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("text");
    QTest::addColumn<QRect>("graph");
    QTest::addColumn<QRect>("controls");
    QTest::addColumn<QRect>("results");
    // The lower quadrants run from 374 to 374 + 376 = 750, two pixels beyond the client's 748, so
    // no black line shows at the bottom.
    QTest::newRow("1024x748") << QSize(1024, 748) << QRect(0, 0, 512, 374) << QRect(512, 0, 512, 374)
                              << QRect(0, 374, 512, 376) << QRect(512, 374, 512, 376);
    // The rightmost column is covered by no quadrant and shows the window's black.
    QTest::newRow("odd width") << QSize(1023, 748) << QRect(0, 0, 511, 374) << QRect(511, 0, 511, 374)
                               << QRect(0, 374, 511, 376) << QRect(511, 374, 511, 376);
    // 747 / 2 gives 373, and 373 + 375 = 748 still covers the 747 rows. The extra height makes up
    // for the lost half pixel, which the width has nothing to do for.
    QTest::newRow("odd height") << QSize(1024, 747) << QRect(0, 0, 512, 373) << QRect(512, 0, 512, 373)
                                << QRect(0, 373, 512, 375) << QRect(512, 373, 512, 375);
}

void WindowsTest::layout()
{
    QFETCH(QSize, client);
    QFETCH(QRect, text);
    QFETCH(QRect, graph);
    QFETCH(QRect, controls);
    QFETCH(QRect, results);
    Windows w;
    SimulationWindow &window = w.principale;
    // The size is passed in directly, so the expected rectangles do not depend on the screen the
    // test runs on.
    window.layoutClientArea(client.width(), client.height());
    window.setDefaults();
    QCOMPARE(window.PanelHG->geometry(), text);
    QCOMPARE(window.DXGraph->geometry(), graph);
    QCOMPARE(window.PanelBG->geometry(), controls);
    QCOMPARE(window.PanelBD->geometry(), results);
    // A child's geometry is relative to its parent, hence the origin at (0, 0). The controls and
    // results quadrants have the same size in each row of the table, so one size serves for both
    // panels.
    QCOMPARE(window.FlashBut->widget()->geometry(), QRect(QPoint(0, 0), results.size()));
    QCOMPARE(window.FlashBG->widget()->geometry(), QRect(QPoint(0, 0), results.size()));
    QCOMPARE(window.FlashHG->widget()->geometry(), QRect(QPoint(0, 0), text.size()));
    // The plotting area is the graph less fixed margins. For 1024x748 that is 512 - 100 = 412 wide
    // and 374 - 80 = 294 high.
    QCOMPARE(window.largeur, graph.width() - 100);
    QCOMPARE(window.hauteur, graph.height() - 80);
    // The defaults leave a reset pending, with row 1 as the next to fill and 100 generations.
    QVERIFY(window.store.raz);
    QCOMPARE(window.store.numcourbe, 1);
    QCOMPARE(window.nbgen, 100);
}

// Compares both windows with the same lists, so an entry added to one window only has to be
// spelled out as an exception here, as is done for the drift window's two. The ticks and the
// commands that change `tag` are checked after the loop, because they differ from window to
// window.
void WindowsTest::menuBar()
{
    Windows w;
    // The casts give the braced list a single element type; the two pointers are of different
    // classes.
    for (SimulationWindow *window : {static_cast<SimulationWindow *>(&w.principale), static_cast<SimulationWindow *>(&w.derive)}) {
        const QList<QAction *> bar = window->menuBar()->actions();
        // The blank fifth entry has neither name nor text. It stands between the help menu and the
        // credits, and the indexes 4 and 5 below depend on it.
        QCOMPARE(actionNames(bar), QStringList({"Fichier1", "Affichage1", "Fentre1", "Aide1", "", "Credits1"}));
        QCOMPARE(bar[4]->text(), QString());
        QVERIFY(!bar[5]->text().isEmpty());
        QCOMPARE(actionNames(window->Fichier1->actions()),
                 QStringList({"Enregistrerlegraphique1", "Copierlegraphique1", "Exporterlescourbes1", "Imprimer1", "N1",
                              "Quitter1"}));
        QVERIFY(window->Fichier1->actions()[4]->isSeparator());
        QCOMPARE(window->Enregistrerlegraphique1->text(), QStringLiteral("Enregistrer le graphique…"));
        QCOMPARE(window->Enregistrerlegraphique1->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(window->Copierlegraphique1->text(), QStringLiteral("Copier le graphique"));
        QCOMPARE(window->Copierlegraphique1->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
        QCOMPARE(window->Exporterlescourbes1->text(), QStringLiteral("Exporter les courbes…"));
        QCOMPARE(window->Exporterlescourbes1->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
        // The drift window adds its summary of a launch and its individuals
        // after "Courbe théorique".
        QStringList display = {"Construirelacourbe1", "Graphiquesurfondblanc1", "raitpais1", "Plusieurscourbes1",
                               "Effacerlescourbesmmorises1", "Courbethorique1"};
        if (window == &w.derive)
            display << "Bilandespopulations1" << "Individus1";
        display << "Genotypes1" << "" << "Tableaudesvaleurs1" << "TesterHardyWeinberg1";
        QCOMPARE(actionNames(window->Affichage1->actions()), display);
        QCOMPARE(window->Courbethorique1->text(), QStringLiteral("Courbe théorique"));
        QVERIFY(window->Courbethorique1->isCheckable() && !window->Courbethorique1->isChecked());
        // The separator is third from the end in both windows: index 7 of 10 for selection, 9 of
        // 12 for drift. Counting from the end avoids a separate index for each window.
        QVERIFY(window->Affichage1->actions()[display.size() - 3]->isSeparator());
        QCOMPARE(window->Genotypes1->text(), QStringLiteral("Génotypes"));
        QVERIFY(window->Genotypes1->isCheckable() && !window->Genotypes1->isChecked());
        QCOMPARE(window->TesterHardyWeinberg1->text(), QStringLiteral("Tester Hardy–Weinberg…"));
        QCOMPARE(window->Tableaudesvaleurs1->text(), QStringLiteral("Tableau des valeurs"));
        QCOMPARE(window->Tableaudesvaleurs1->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
        // "Réduire" comes after the two windows, beyond a separator.
        QCOMPARE(actionNames(window->Fentre1->actions()), QStringList({"Slectionnaturelle1", "Drivegntique1", "", "Reduire1"}));
        QCOMPARE(window->Reduire1->text(), QStringLiteral("Réduire"));
        QCOMPARE(window->Reduire1->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
        // This menu and its two actions exist, but the menu is kept off the bar, as the next check
        // confirms.
        QCOMPARE(actionNames(window->Menucach1->actions()), QStringList({"effacerecran", "affichecourbe"}));
        QVERIFY(!actionNames(bar).contains(QStringLiteral("Menucach1")));

        QCOMPARE(window->Imprimer1->text(), QStringLiteral("Im&primer"));
        QCOMPARE(window->Imprimer1->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
        QCOMPARE(window->Quitter1->text(), QStringLiteral("&Quitter"));
        QCOMPARE(window->Quitter1->shortcut(), QKeySequence(QStringLiteral("Alt+F4")));
        // Qt tells the keypad's Enter from the main Return key, so both sequences are needed for
        // the shortcut to work from either.
        QCOMPARE(window->Construirelacourbe1->shortcuts(),
                 QList<QKeySequence>({QKeySequence(QStringLiteral("Ctrl+Enter")), QKeySequence(QStringLiteral("Ctrl+Return"))}));
        QCOMPARE(window->raitpais1->text(), QStringLiteral("Trait épais"));
        QCOMPARE(window->Effacerlescourbesmmorises1->text(), QStringLiteral("Effacer toutes les courbes"));
        QCOMPARE(window->Fentre1->title(), QStringLiteral("Fenêtre"));
        QCOMPARE(window->auteur1->text(), QStringLiteral("A propos de l'auteur"));
        // These three start ticked, so a first trigger in the other tests turns the option off.
        for (QAction *option : {window->Graphiquesurfondblanc1, window->raitpais1, window->Plusieurscourbes1})
            QVERIFY(option->isCheckable() && option->isChecked());
        QCOMPARE(window->windowTitle(), QStringLiteral("Bralune"));
        // The waits in the reset tests are reckoned from this 200 ms period. A longer one would
        // leave them too few ticks.
        QCOMPARE(window->Timer1->interval(), 200);
        QVERIFY(window->Timer1->isActive());
    }
    // Each window ticks its own item from construction, before any activation.
    QVERIFY(w.principale.Slectionnaturelle1->isChecked() && !w.principale.Drivegntique1->isChecked());
    QVERIFY(w.derive.Drivegntique1->isChecked() && !w.derive.Slectionnaturelle1->isChecked());

    // The window's own "Fenêtre" item does nothing; the other one switches.
    w.principale.Slectionnaturelle1->trigger();
    // `tag` starts at 1, so an unchanged 1 shows the own item was ignored. The next three triggers
    // take it to 2, leave it there, and bring it back to 1.
    QCOMPARE(w.tag, 1);
    w.principale.Drivegntique1->trigger();
    QCOMPARE(w.tag, 2);
    w.derive.Drivegntique1->trigger();
    QCOMPARE(w.tag, 2);
    w.derive.Slectionnaturelle1->trigger();
    QCOMPARE(w.tag, 1);
    // The bar's credits entry and the help item both lead to the About callback, hence a count of
    // 2.
    w.derive.Credits1->trigger();
    w.derive.auteur1->trigger();
    QCOMPARE(w.aboutShown, 2);
}

// Two windows times four ways of choosing give eight rows. Choosing the own item twice is a case
// apart, since a checkable action can flip its tick at each trigger and one click would not show
// the same thing as two.
void WindowsTest::windowTicks_data()
{
    QTest::addColumn<bool>("inDrift");
    QTest::addColumn<QString>("way");
    for (bool inDrift : {false, true}) {
        const char *window = inDrift ? "drift, " : "selection, ";
        QTest::newRow(QByteArray(window).append("own item").constData()) << inDrift << "own item";
        QTest::newRow(QByteArray(window).append("other item").constData()) << inDrift << "other item";
        QTest::newRow(QByteArray(window).append("bascule").constData()) << inDrift << "bascule";
        QTest::newRow(QByteArray(window).append("own item twice").constData()) << inDrift << "own item twice";
    }
}

// In each window its own "Fenêtre" item is ticked and the other is not,
// however the pupil chose or switched.
void WindowsTest::windowTicks()
{
    QFETCH(bool, inDrift);
    // The tag expected further down is 1 when exactly one of "the own item was used" and "the
    // window is drift" holds. Own item in selection: 1. Own item in drift: 2. Other item in
    // selection: 2. Other item or "bascule" in drift: 1.
    QFETCH(QString, way);
    Windows w;
    w.tag = inDrift ? 2 : 1;  // the window the launcher shows
    SimulationWindow &window = inDrift ? static_cast<SimulationWindow &>(w.derive) : w.principale;
    QAction *own = inDrift ? window.Drivegntique1 : window.Slectionnaturelle1;
    QAction *other = inDrift ? window.Slectionnaturelle1 : window.Drivegntique1;
    if (way == QLatin1String("own item")) {
        own->trigger();
    } else if (way == QLatin1String("own item twice")) {
        own->trigger();
        own->trigger();
    } else if (way == QLatin1String("other item")) {
        other->trigger();
    } else {
        // Emits the control panel's signal directly, as if the panel had sent the command, so no
        // QML has to be loaded for this row.
        emit window.FlashBut->fsCommand(QStringLiteral("bascule"), QString());
    }
    // The own item does nothing; the other item and "bascule" switch.
    QCOMPARE(w.tag, (way.startsWith(QLatin1String("own")) != inDrift) ? 1 : 2);
    // Both windows are looked at, not just the one used: a switch must not leave a wrong tick
    // behind in the window that was left.
    for (SimulationWindow *each : {static_cast<SimulationWindow *>(&w.principale), static_cast<SimulationWindow *>(&w.derive)}) {
        const bool drift = each == &w.derive;
        QCOMPARE(each->Slectionnaturelle1->isChecked(), !drift);
        QCOMPARE(each->Drivegntique1->isChecked(), drift);
    }
}

void WindowsTest::panelsLoadFromRepertoire()
{
    Windows w;
    Windows::activate(w.derive);
    // The path is the window's folder, then anims, then a file name of its own. The drift window's
    // files end in _derive; the selection window's control panel is plain controles.qml.
    QCOMPARE(w.derive.FlashBut->moviePath(), kFixtures + "/anims/controles_derive.qml");
    QCOMPARE(w.derive.FlashHG->moviePath(), kFixtures + "/anims/texte_derive.qml");
    QCOMPARE(w.derive.FlashBG->moviePath(), kFixtures + "/anims/result_derive.qml");
    // Variables come back as text whatever their type in the panel, hence the comparison with a
    // string. A value that can be read also shows that the panel really loaded.
    QCOMPARE(w.derive.FlashBut->GetVariable(QStringLiteral("effectif")), QStringLiteral("50"));
    QVERIFY(w.derive.FlashBG->errorText().isEmpty());
}

// Activation leaves the reset pending and the timer carries it out. The test looks at both sides
// of that tick: a run before it is ignored, a run after it fills row 1.
void WindowsTest::resetAtNextTick()
{
    Windows w;
    Windows::activate(w.principale);
    SimulationWindow &window = w.principale;
    QVERIFY(window.store.raz);
    window.Construirelacourbe1Click();  // before the tick: records nothing
    QCOMPARE(window.store.numcourbe, 1);
    // The genotype label is already in the results panel while fi1, which a recorded run fills, is
    // still empty.
    QCOMPARE(window.FlashBG->GetVariable(QStringLiteral("nom12")), QStringLiteral("A//a :"));
    QVERIFY(window.FlashBG->GetVariable(QStringLiteral("fi1")).isEmpty());

    QTRY_VERIFY_WITH_TIMEOUT(!window.store.raz, 2000);
    // Rows are numbered from 1 to kMemoryRows inclusive.
    for (int r = 1; r <= CurveStore::kMemoryRows; ++r)
        QVERIFY(!window.store.holdsCurve(r));
    // The run reads its parameters from the control panel, so f0 has to be set first. It comes
    // back as fi1, the frequency at the start of the curve.
    window.FlashBut->SetVariable(QStringLiteral("f0"), QStringLiteral("0.25"));
    window.Construirelacourbe1Click();
    QCOMPARE(window.store.numcourbe, 2);
    QCOMPARE(window.FlashBG->GetVariable(QStringLiteral("fi1")), QStringLiteral("0.25"));
    QVERIFY(w.dialogs.errors.isEmpty());
}

// Changing a display option records a curve by itself, with no run asked for. Two triggers
// therefore take `numcourbe` from 1 to 2, then to 3, and row 2 holds a curve.
void WindowsTest::displayOptionTakesARow()
{
    Windows w;
    Windows::activate(w.derive);
    QTRY_VERIFY_WITH_TIMEOUT(!w.derive.store.raz, 2000);
    w.derive.Plusieurscourbes1->trigger();
    QVERIFY(!w.derive.Plusieurscourbes1->isChecked());
    QCOMPARE(w.derive.store.numcourbe, 2);
    w.derive.Graphiquesurfondblanc1->trigger();
    QCOMPARE(w.derive.store.numcourbe, 3);
    QVERIFY(w.derive.store.holdsCurve(2));
}

void WindowsTest::failingResetReportedOnce()
{
    Windows w;
    Windows::activate(w.principale);
    SimulationWindow &window = w.principale;
    // Set before the event loop has run, so the very first reset meets the bad value. "cent" is
    // text where an integer is needed.
    window.FlashBut->SetVariable(QStringLiteral("nbgen"), QStringLiteral("cent"));
    // 700 ms hold three ticks of 200 ms. Each finds `raz` still set and tries the reset again, yet
    // only the first failure is reported.
    QTest::qWait(700);  // several ticks
    QCOMPARE(w.dialogs.errors, QStringList{QStringLiteral("'cent' is not a valid integer value")});
    QVERIFY(window.store.raz);

    // Another bad value makes another message, so it is reported although no reset has succeeded
    // in between. The 500 ms that follow show that it too is not repeated.
    window.FlashBut->SetVariable(QStringLiteral("nbgen"), QStringLiteral("dix"));
    QTRY_COMPARE_WITH_TIMEOUT(w.dialogs.errors.size(), 2, 1000);
    QTest::qWait(500);
    QCOMPARE(w.dialogs.errors.size(), 2);

    window.FlashBut->SetVariable(QStringLiteral("nbgen"), QStringLiteral("10"));
    QTRY_VERIFY_WITH_TIMEOUT(!window.store.raz, 1000);
    // Once the reset has passed, erasing the curves asks for a new one; without that the timer
    // would have no reason to read nbgen again.
    window.Effacerlescourbesmmorises1Click();
    // The same text as the last failure reported. It gives a third message only because a
    // successful reset came between and cleared the memory of it.
    window.FlashBut->SetVariable(QStringLiteral("nbgen"), QStringLiteral("dix"));
    QTRY_COMPARE_WITH_TIMEOUT(w.dialogs.errors.size(), 3, 1000);  // again, after a success
}

// The two rows differ in who runs the failing reset: the menu command itself, or the timer at its
// first tick after activation.
void WindowsTest::failingResetOneBoxWhileOpen_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("\"Effacer toutes les courbes\" meets it first") << true;
    QTest::newRow("the timer meets it first") << false;
}

// The box stays open over several ticks while raz is set: the one failure
// still shows one box, and no second one after it closes.
void WindowsTest::failingResetOneBoxWhileOpen()
{
    QFETCH(bool, fromMenu);
    Windows w;
    // The recorder keeps its error box open for 700 ms, over three timer periods, so ticks arrive
    // while the first failure is still on show.
    w.dialogs.errorBoxOpenMs = 700;
    Windows::activate(w.principale);
    SimulationWindow &window = w.principale;
    // In the menu row the reset pending since activation has to pass first. Otherwise the timer
    // could meet the bad value before the command does, and both rows would test the same path.
    if (fromMenu)
        QTRY_VERIFY_WITH_TIMEOUT(!window.store.raz, 2000);
    window.FlashBut->SetVariable(QStringLiteral("nbgen"), QStringLiteral("cent"));
    if (fromMenu)
        window.Effacerlescourbesmmorises1->trigger();
    // Covers the 700 ms of the box and 1100 ms more, five further ticks in which a second box
    // would have time to appear.
    QTest::qWait(1800);
    QCOMPARE(w.dialogs.errors, QStringList{QStringLiteral("'cent' is not a valid integer value")});
    // The list of errors alone would not tell two boxes open together from two in turn; this is
    // the largest number open at once.
    QCOMPARE(w.dialogs.mostBoxesOpen, 1);
    QVERIFY(window.store.raz);

    // Mended, the reset goes through at the next tick.
    window.FlashBut->SetVariable(QStringLiteral("nbgen"), QStringLiteral("100"));
    QTRY_VERIFY_WITH_TIMEOUT(!window.store.raz, 1000);
    // The size is still 1: mending the value brings no late message about the old failure.
    QCOMPARE(w.dialogs.errors.size(), 1);
}

void WindowsTest::shortcutsWorkInsidePanels()
{
    Windows w;
    Windows::activate(w.principale);
    SimulationWindow &window = w.principale;
    QTRY_VERIFY_WITH_TIMEOUT(!window.store.raz, 2000);
    QQuickWidget *view = window.FlashBut->quickWidget();
    // A widget has keyboard focus only in the active window, so both calls are needed, and the
    // check waits for the platform to grant it. The keys below are then sent to the QML view, not
    // to the window, as when the pupil is typing in a field.
    window.activateWindow();
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    QTest::keyClick(view, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(window.store.numcourbe, 2);  // one run, not one from the menu and one from the field
    QTest::keyClick(view, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(w.dialogs.printerDialogs, 1);
    // The run made by Ctrl+Return matters here: with no curve recorded, the export shows a warning
    // and opens no dialog, so its title would be missing. No answer is set in the recorder, so
    // both saves are cancelled.
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(w.dialogs.saveTitles, QStringList({"Enregistrer le graphique", "Exporter les courbes"}));
    // Emptied first, so that the image found can only come from the shortcut.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(1600, 1200));

    // Kept for last, since quitting sets `tag` to 0, neither of the two windows.
    QTest::keyClick(view, Qt::Key_F4, Qt::AltModifier);
    QCOMPARE(w.tag, 0);
}

void WindowsTest::missingPanelLeavesWindowUsable()
{
    Windows w;
    // Replaces the folder set by the fixture's constructor; it has to be done before activation,
    // which loads the panels.
    w.principale.repertoire = QStringLiteral(BRALUNE_TEST_DIR "/fixtures/nowhere");
    Windows::activate(w.principale);
    QVERIFY(w.principale.FlashBut->errorText().contains(QStringLiteral("controles.qml")));
    // Its variables read as empty text: the reset reports, once, the panel's
    // own French message naming the file rather than the conversion error.
    QTRY_COMPARE_WITH_TIMEOUT(w.dialogs.errors, QStringList{w.principale.FlashBut->errorText()}, 1000);
    QVERIFY(w.dialogs.errors[0].startsWith(QStringLiteral("Panneau introuvable : ")));
    // Two more ticks at least, to show that the report is not repeated while the panel stays
    // missing.
    QTest::qWait(500);
    QCOMPARE(w.dialogs.errors.size(), 1);
}

void WindowsTest::printing()
{
    Windows w;
    SimulationWindow &window = w.derive;
    Windows::activateAndRun(window);
    QTemporaryDir folder;
    PrintProbePanel controls;
    // The same path is given to the printer below. The probe tells whether printing had begun by
    // the presence of this file.
    controls.document = folder.filePath(QStringLiteral("graphique.pdf"));
    // Differs from the default names A and a, so that a reading of the panel shows in the window's
    // fields.
    controls.values = {{"nomall1", "Z"}, {"nomall2", "z"}};
    // Replaces the control panel only; the results panel is handed back unchanged. It is done
    // after the run, which still used the real control panel.
    window.attachPanels(&controls, window.FlashBG);

    // Cancel prints nothing and reads nothing.
    window.Imprimer1->trigger();
    // The recorder's dialog was opened and, with no answer set, counts as cancelled. The field
    // keeping "A" and the probe's empty list both show that the panel was not read.
    QCOMPARE(w.dialogs.printerDialogs, 1);
    QCOMPARE(window.nomall1, QStringLiteral("A"));
    QVERIFY(controls.documentBegunAtRead.isEmpty());

    // Goes past the dialog with a printer that writes a PDF, so no real printer is needed and the
    // result can be looked at as a file.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(controls.document);
    QVERIFY(window.graphExport().printOn(printer));
    // Read again for the caption, once the document had begun.
    QCOMPARE(window.nomall1, QStringLiteral("Z"));
    QCOMPARE(window.nomall2, QStringLiteral("z"));
    // Compared with a list of one element, which checks two things: the name was read once, and
    // the document already existed at that moment.
    QCOMPARE(controls.documentBegunAtRead, QList<bool>{true});
    QVERIFY(QFileInfo(printer.outputFileName()).size() > 0);
    QCOMPARE(window.store.numcourbe, 2);  // printing runs nothing
    QVERIFY(w.dialogs.errors.isEmpty());

    // A document that cannot be started: a French message, the names not read, the window goes on.
    controls.values[QStringLiteral("nomall1")] = QStringLiteral("Y");
    // The folder "absent" is never created, so the PDF cannot be opened for writing. The name was
    // changed to "Y" just before so that a reading would be noticed: the field must keep "Z" and
    // the probe its single entry.
    printer.setOutputFileName(folder.filePath(QStringLiteral("absent/graphique.pdf")));
    QVERIFY(!window.graphExport().printOn(printer));
    QCOMPARE(w.dialogs.errors.size(), 1);
    QVERIFY(w.dialogs.errors[0].startsWith(QStringLiteral("L'impression n'a pas pu commencer")));
    QCOMPARE(window.nomall1, QStringLiteral("Z"));
    QCOMPARE(controls.documentBegunAtRead.size(), 1);
}

// A dialog larger than the screen (Qt's file dialog on a small screen at 200 %)
// is shrunk onto it, so that its buttons can be reached; one that fits is left alone.
void WindowsTest::dialogsFitOnTheScreen()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // One size is twice the screen in both directions; the other, 200x100, stands for a dialog
    // that fits, on a screen wider than 200.
    for (const QSize content : {available.size() * 2, QSize(200, 100)}) {
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *area = new QLabel(&dialog);
        // A small minimum, so that the layout does not stop the dialog from being shrunk.
        area->setMinimumSize(50, 50);
        layout->addWidget(area);
        dialog.resize(content);
        // Taken after the resize, so the comparison is with the size the dialog really has and not
        // with the one asked for.
        const QSize before = dialog.size();
        fitOnScreen(dialog, nullptr);
        if (content.width() > available.width()) {
            QVERIFY2(available.contains(dialog.geometry()), qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                                                          .arg(dialog.width()).arg(dialog.height())
                                                                          .arg(available.width()).arg(available.height())));
        } else {
            QCOMPARE(dialog.size(), before);
        }
    }
}

void WindowsTest::boxesShowPlainText_data()
{
    QTest::addColumn<bool>("error");
    QTest::newRow("error") << true;
    QTest::newRow("warning") << false;
}

// The real boxes show what was typed as typed, markup included, and break
// lines at our CRs.
void WindowsTest::boxesShowPlainText()
{
    QFETCH(bool, error);
    BoxDialogs dialogs;
    QString title, text;
    // Both start at a value other than the one expected, so the checks at the end fail if the
    // timer never found the box or its label.
    Qt::TextFormat boxFormat = Qt::AutoText, labelFormat = Qt::AutoText;
    // The real boxes are modal and the call does not return until they close. This timer keeps
    // running inside their event loop: it looks for the box every 20 ms, notes what it shows, then
    // accepts it so that the test can go on.
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        watch.stop();
        title = box->windowTitle();
        text = box->text();
        boxFormat = box->textFormat();
        // The name Qt itself gives the label holding a message box's text. The label is read too
        // because it is what draws the text and could interpret markup on its own.
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            labelFormat = label->textFormat();
        box->accept();
    });
    watch.start(20);
    // Holds tags and a lone carriage return. The tags must come out untouched and the \r as \n,
    // which is what a plain-text label breaks lines at.
    const QString typed = QStringLiteral("'<b>x</b>' is not\r<i>valid</i>");
    if (error)
        dialogs.error(nullptr, typed);
    else
        dialogs.warning(nullptr, typed);
    QCOMPARE(title, error ? QStringLiteral("Erreur") : QStringLiteral("Attention"));
    QCOMPARE(text, QStringLiteral("'<b>x</b>' is not\n<i>valid</i>"));
    QCOMPARE(boxFormat, Qt::PlainText);
    QCOMPARE(labelFormat, Qt::PlainText);
}

void WindowsTest::savingTheFigure()
{
    Windows w;
    SimulationWindow &window = w.derive;
    Windows::activateAndRun(window);

    // Cancelled: nothing written. The proposal names what it is, in the Pictures folder.
    window.Enregistrerlegraphique1->trigger();
    QCOMPARE(w.dialogs.saveTitles, QStringList{QStringLiteral("Enregistrer le graphique")});
    const QFileInfo proposed(w.dialogs.proposedPaths.constLast());
    const QDir pictures(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    // Falls back on the home folder when the system's Pictures folder does not exist, as may
    // happen on a bare test machine.
    QCOMPARE(proposed.absolutePath(), (pictures.exists() ? pictures : QDir::home()).absolutePath());
    // The name is made of the window's word, the date, then hour and minute joined by an h, so
    // only its shape can be checked.
    QVERIFY2(QRegularExpression(QStringLiteral("^derive-\\d{4}-\\d\\d-\\d\\d-\\d\\dh\\d\\d\\.png$")).match(proposed.fileName()).hasMatch(),
             qPrintable(proposed.fileName()));
    QCOMPARE(w.dialogs.offeredFilters.size(), 3);

    // No extension typed: the filter chosen gives the format and the extension.
    QTemporaryDir folder;
    w.dialogs.saveAnswer = folder.filePath(QStringLiteral("figure"));
    // The filters were noted by the recorder during the cancelled call above, so that call has to
    // come first. The second one is SVG, as the file written shows.
    w.dialogs.saveFilter = w.dialogs.offeredFilters[1];
    window.Enregistrerlegraphique1->trigger();
    QVERIFY(w.dialogs.errors.isEmpty());
    QSvgRenderer svg(folder.filePath(QStringLiteral("figure.svg")));
    QVERIFY(svg.isValid());
    // The extension typed wins over the filter.
    w.dialogs.saveAnswer = folder.filePath(QStringLiteral("figure.png"));
    window.Enregistrerlegraphique1->trigger();
    // The filter is still the SVG one from the step before; a readable PNG of full size shows that
    // the typed extension decided.
    QCOMPARE(QImage(folder.filePath(QStringLiteral("figure.png"))).size(), QSize(1600, 1200));

    // The folder chosen last is proposed next, in the other window too.
    window.Enregistrerlegraphique1->trigger();
    QCOMPARE(QFileInfo(w.dialogs.proposedPaths.constLast()).absolutePath(), QDir(folder.path()).absolutePath());
    // This window was neither activated nor run, yet it can propose a name. The word in front
    // changes to "selection-", while the folder is the one used from the drift window.
    w.principale.Enregistrerlegraphique1->trigger();
    QVERIFY(QFileInfo(w.dialogs.proposedPaths.constLast()).fileName().startsWith(QStringLiteral("selection-")));
    QCOMPARE(QFileInfo(w.dialogs.proposedPaths.constLast()).absolutePath(), QDir(folder.path()).absolutePath());
    QCOMPARE(window.store.numcourbe, 2);  // saving runs nothing
}

// The windows switch (and this one comes back, its panels reloaded) from
// inside the handler of a command its control panel sent: the panel view
// whose signal is running is freed only once the command has returned.
void WindowsTest::switchingInsideAPanelCommand()
{
    Windows w;
    Windows::activate(w.principale);
    // A QPointer becomes null when its object is destroyed, so it can be asked about the old view
    // later without touching freed memory.
    const QPointer<QQuickWidget> sender = w.principale.FlashBut->quickWidget();
    QVERIFY(sender);
    bool aliveInHandler = false;
    // Runs while the panel's signal is still being delivered. Activating the first window a second
    // time replaces its view, and destroying the old one at that point would pull it from under
    // the running call.
    connect(w.principale.FlashBut, &Panel::fsCommand, &w.principale, [&] {
        Windows::activate(w.derive);
        Windows::activate(w.principale);
        aliveInHandler = !sender.isNull();
    });
    // Sends the command from the QML root object, as the panel's own script would. Everything is
    // in one thread, so the handler has finished when this returns.
    QMetaObject::invokeMethod(w.principale.FlashBut->rootObject(), "fsCommand", Q_ARG(QString, QStringLiteral("coche0")),
                              Q_ARG(QString, QString()));
    QVERIFY(aliveInHandler);
    // The old view goes once the event loop runs, which this wait provides; the new one must be
    // there, with no error.
    QTRY_VERIFY(sender.isNull());
    QVERIFY(w.principale.FlashBut->quickWidget() && w.principale.FlashBut->errorText().isEmpty());
}

void WindowsTest::replacingAskedForTheFileWritten_data()
{
    // What the dialog returned and the filter chosen ("csv" for the curves'
    // export), the files already there, the answer to a question; then the
    // file that must be written and the question that must have been asked.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("asked");
    // The dialog returned "figure", but "figure.svg" is the name that will be written, so the
    // question has to be about that one. This row refuses the replacement and the next accepts it.
    QTest::newRow("suffix added, that file exists, Non") << "figure" << "svg" << QStringList{"figure.svg"} << false << "figure.svg" << true;
    QTest::newRow("suffix added, that file exists, Oui") << "figure" << "svg" << QStringList{"figure.svg"} << true << "figure.svg" << true;
    // The file that exists is not the one to be written, so nothing is replaced and no question is
    // due. The answer stays at false in the rows without a question, so one asked by mistake would
    // be met with a refusal.
    QTest::newRow("only the name as typed exists") << "figure" << "png" << QStringList{"figure"} << false << "figure.png" << false;
    // jpg is not a format the figure can be saved in, so it counts as part of the name and the
    // filter's suffix goes after it.
    QTest::newRow("foreign extension kept, ours added") << "graphe.jpg" << "png" << QStringList{"graphe.jpg"} << false << "graphe.jpg.png" << false;
    // The extension is recognised whatever its case and is kept as typed, so PDF wins over the PNG
    // filter and nothing is added.
    QTest::newRow("typed extension wins, exists, Non") << "graphe.PDF" << "png" << QStringList{"graphe.PDF"} << false << "graphe.PDF" << true;
    QTest::newRow("nothing there") << "figure" << "pdf" << QStringList{} << false << "figure.pdf" << false;
    QTest::newRow("curves: suffix added, exists, Non") << "courbes" << "csv" << QStringList{"courbes.csv"} << false << "courbes.csv" << true;
    QTest::newRow("curves: suffix added, exists, Oui") << "courbes" << "csv" << QStringList{"courbes.csv"} << true << "courbes.csv" << true;
    QTest::newRow("curves: only the name as typed exists") << "courbes" << "csv" << QStringList{"courbes"} << false << "courbes.csv" << false;
}

void WindowsTest::replacingAskedForTheFileWritten()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QStringList, existing);
    QFETCH(bool, answer);
    QFETCH(QString, written);
    QFETCH(bool, asked);
    Windows w;
    SimulationWindow &window = w.principale;
    Windows::activateAndRun(window);
    // Comes before the trigger, since the files listed in the row must be there when the window
    // decides whether to ask.
    const SavingOver over(existing);
    w.dialogs.saveAnswer = over.path(typed);
    w.dialogs.replaceAnswer = answer;
    // Turns the row's short word into the text of a dialog filter. "csv" has no entry, so `value`
    // returns a default string; the curves' export is chosen by the ternary below instead.
    const QHash<QString, QString> filters{{"png", "Image PNG (*.png)"},
                                          {"svg", "Image vectorielle SVG (*.svg)"},
                                          {"pdf", "Document PDF (*.pdf)"}};
    w.dialogs.saveFilter = filters.value(filter);
    (filter == QLatin1String("csv") ? window.Exporterlescourbes1 : window.Enregistrerlegraphique1)->trigger();
    // The expectations are checked in one place for the figure and for the curves, from the row's
    // file, answer and question.
    over.check(w.dialogs, written, answer, asked);
}

void WindowsTest::failedWriteKeepsTheOldFile()
{
    // A write that fails half way (here the process's file size limit) leaves
    // the existing file whole, and the message names the file and the reason.
    Windows w;
    SimulationWindow &window = w.principale;
    Windows::activateAndRun(window);
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("figure.png"));
    // 2048 bytes, under the limit of 4096 set below, and of a content no figure could have, so any
    // change to the file shows.
    const QByteArray old(2048, 'x');
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write simply fails and the code under test gets to report it.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard one is left alone so that the process may raise the
    // soft one again afterwards.
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved_ok = window.graphExport().saveFigureAs(target, FigureFormat::Png);
    // Limit and handler are put back before the result is checked: a failing QVERIFY leaves the
    // function at once, and the limit holds for the whole process, later tests included.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(!saved_ok);
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    QCOMPARE(w.dialogs.errors.size(), 1);
    // Ends with the opening bracket, after which comes the system's reason. Its wording depends on
    // the platform, so only its being there is checked.
    const QString prefix = QStringLiteral("Le graphique n'a pas pu être enregistré dans le fichier « %1 » : l'écriture a échoué (")
                               .arg(QDir::toNativeSeparators(target));
    QVERIFY2(w.dialogs.errors.constFirst().startsWith(prefix), qPrintable(w.dialogs.errors.constFirst()));
    QVERIFY(w.dialogs.errors.constFirst().size() > prefix.size() + 2);  // the system's reason
    // Nothing else may be listed beside the target, such as a partly written copy.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("figure.png")});
}

// Three ways for a target to be impossible before a byte is written. The first two share a
// message, since in both the folder of the target is not there as a folder.
void WindowsTest::unwritableFileChangesNothing_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("reason");
    QTest::newRow("vanished folder") << "parti/figure.png" << "son dossier n'existe pas ou plus.";
    QTest::newRow("a file in the folder's place") << "fichier/figure.pdf" << "son dossier n'existe pas ou plus.";
    // A short word only: the test turns "dossier" into dossier.png, the name it gives to a real
    // folder.
    QTest::newRow("a folder in the file's place") << "dossier" << "un dossier porte déjà ce nom.";
}

void WindowsTest::unwritableFileChangesNothing()
{
    QFETCH(QString, relative);
    QFETCH(QString, reason);
    Windows w;
    SimulationWindow &window = w.principale;
    Windows::activateAndRun(window);
    QTemporaryDir folder;
    // An ordinary file named fichier, so that the path fichier/figure.pdf goes through something
    // that is not a folder.
    QFile file(folder.filePath(QStringLiteral("fichier")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("dossier.png")));
    const QString target = folder.filePath(relative == QLatin1String("dossier") ? QStringLiteral("dossier.png") : relative);
    // A full copy, to be compared with the store after both failures.
    const CurveStore before = window.store;

    // `value()` needs a recognised extension; the three targets end in .png or .pdf, so the
    // optional is never empty here.
    QVERIFY(!window.graphExport().saveFigureAs(target, figureFormatOfName(target).value()));
    QCOMPARE(w.dialogs.errors,
             QStringList{QStringLiteral("Le graphique n'a pas pu être enregistré dans le fichier « %1 » : %2")
                             .arg(QDir::toNativeSeparators(target), reason)});
    // Given the same path, figure extension and all: the place is at fault, not the name, so the
    // export has to fail too.
    QVERIFY(!window.graphExport().exportCurvesTo(target));
    QVERIFY(w.dialogs.errors.constLast().startsWith(QStringLiteral("Les courbes n'ont pas pu être exportées dans le fichier « %1 »")
                                                         .arg(QDir::toNativeSeparators(target))));
    QCOMPARE(window.store.numcourbe, before.numcourbe);
    // Compares the curves byte for byte. It relies on `courbes` being an array inside the store:
    // for a pointer, sizeof would cover the pointer alone.
    QCOMPARE(std::memcmp(window.store.courbes, before.courbes, sizeof before.courbes), 0);
    // The failed folder is not the one proposed next.
    window.Enregistrerlegraphique1->trigger();
    QVERIFY(!w.dialogs.proposedPaths.constLast().startsWith(folder.path()));
}

void WindowsTest::copyingTheFigure()
{
    Windows w;
    Windows::activateAndRun(w.principale);
    QGuiApplication::clipboard()->clear();
    w.principale.Copierlegraphique1->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(1600, 1200));
    // The clipboard may hand the image back in another pixel format, so both are brought to RGB32
    // before comparing. Drawing the figure anew must give the very same pixels as the copy.
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), figureImage(w.principale.figureInput()).convertToFormat(QImage::Format_RGB32));
    // Said briefly, over the graph, then gone.
    QLabel *notice = w.principale.notices().label();
    QVERIFY(notice && notice->isVisible());
    QVERIFY(notice->text().startsWith(QStringLiteral("Graphique copié")));
    // The notice has to lie wholly within the graph, not merely overlap it.
    QVERIFY(w.principale.DXGraph->rect().contains(notice->geometry()));
    // The 5 seconds are an upper limit; the wait ends as soon as the label has hidden itself.
    QTRY_VERIFY_WITH_TIMEOUT(!notice->isVisible(), 5000);
}

void WindowsTest::exportingTheCurves()
{
    Windows w;
    Windows::activate(w.principale);
    SimulationWindow &window = w.principale;
    // The reset has passed but nothing has been run, so the store is ready and empty, which is the
    // case the warning is for.
    QTRY_VERIFY_WITH_TIMEOUT(!window.store.raz, 2000);
    window.Exporterlescourbes1->trigger();  // no curve yet: said so, no dialog
    QCOMPARE(w.dialogs.warnings, QStringList{QStringLiteral("Il n'y a aucune courbe à exporter : lancez d'abord une simulation.")});
    QVERIFY(w.dialogs.saveTitles.isEmpty());

    window.Construirelacourbe1Click();
    // Changed between the two runs so that the columns can be told apart: the header gives a//a
    // 0,8 for the first and 0,5 for the second.
    window.FlashBut->SetVariable(QStringLiteral("w22"), QStringLiteral("0.5"));
    window.Construirelacourbe1Click();
    QTemporaryDir folder;
    w.dialogs.saveAnswer = folder.filePath(QStringLiteral("courbes"));
    window.Exporterlescourbes1->trigger();
    QVERIFY(QFileInfo(w.dialogs.proposedPaths.constLast()).fileName().startsWith(QStringLiteral("courbes-selection-")));
    QFile file(folder.filePath(QStringLiteral("courbes.csv")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // One header and 101 generations make 102 lines. Each ends in CRLF, so splitting at \n leaves
    // one more piece, empty, after the last: 103.
    QCOMPARE(lines.size(), 103);  // header, generations 0..100, nothing after the last CRLF
    // The three bytes of the UTF-8 byte order mark; `mid(3)` below steps over them before decoding
    // the header.
    QVERIFY(lines[0].startsWith("\xEF\xBB\xBF"));
    QCOMPARE(QString::fromUtf8(lines[0].mid(3)),
             QStringLiteral("génération;Sélection naturelle — allèles A et a, f0 = 0,5, valeurs sélectives A//A 1, "
                            "A//a 1, a//a 0,8, 100 générations;Sélection naturelle — allèles A et a, f0 = 0,5, "
                            "valeurs sélectives A//A 1, A//a 1, a//a 0,5, 100 générations\r"));
    // Generation 0, then the starting frequency of each run, with semicolons between columns and
    // decimal commas. The \r stays because the split is at \n only.
    QCOMPARE(lines[1], QByteArray("0;0,5;0,5\r"));

    // "Effacer toutes les courbes" forgets the runs with the rows.
    window.Effacerlescourbesmmorises1->trigger();
    QVERIFY(window.runs().newest() == nullptr);
    // With no runs left, the export is refused before the file is created, and the figure has
    // nothing to caption.
    QVERIFY(!window.graphExport().exportCurvesTo(folder.filePath(QStringLiteral("vide.csv"))));
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("vide.csv"))));
    QVERIFY(window.figureInput().caption.isEmpty());
}

// Run with two screens, the second left of and above the first (see
// CMakeLists): a window covers the screen it is on, the About window is
// centred on it.
void WindowsTest::windowsCoverTheirOwnScreen()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        QSKIP("one screen only: run by tst_windows_two_screens");
    QScreen *left = nullptr;
    QStringList found;
    // The screen is recognised by its position, since names vary by platform. The list of all
    // screens found is kept for the message if none matches.
    for (QScreen *screen : screens) {
        found << QStringLiteral("%1 %2,%3").arg(screen->name()).arg(screen->geometry().x()).arg(screen->geometry().y());
        if (screen->geometry().topLeft() == QPoint(-1280, -100))
            left = screen;
    }
    QVERIFY2(left, qPrintable(found.join(QStringLiteral("; "))));
    Windows w;
    // Shown on the left screen first, as a window manager may place it.
    w.principale.setGeometry(QRect(left->geometry().topLeft() + QPoint(100, 100), QSize(400, 300)));
    Windows::activate(w.principale);
    QCOMPARE(w.principale.screen(), left);
    // The window takes the whole screen, not just the area left free by bars, and drops the
    // 400x300 it was given above.
    QCOMPARE(w.principale.geometry(), left->geometry());

    TFormAuteur about;
    // ShowModal blocks until the window closes. A zero delay fires as soon as its event loop
    // starts, so the window has been shown and placed before it is closed.
    QTimer::singleShot(0, &about, [&about] { about.close(); });
    about.ShowModal(&w.principale);
    // Within a few pixels: the window frame the platform adds.
    QVERIFY((about.geometry().center() - left->geometry().center()).manhattanLength() <= 10);
}

// Supplies a main with a QApplication, which widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(WindowsTest)
#include "tst_windows.moc"
