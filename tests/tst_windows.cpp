// The simulation window frame: layout, menus, panels, deferred reset, keyboard.
#include "drawingsurface.h"
#include "qmlpanelhost.h"
#include "randomsource.h"
#include "recordingdialogs.h"
#include "uderive.h"
#include "uprincipale.h"

#include <QAction>
#include <QFrame>
#include <QMenuBar>
#include <QPrinter>
#include <QQuickWidget>
#include <QtTest>

namespace {

const QString kFixtures = QStringLiteral(BRALUNE_TEST_DIR "/fixtures/window");

struct Windows {
    RecordingDialogs dialogs;
    int tag = 1;
    int aboutShown = 0;
    RandomSource random{[] { return uint64_t(12345); }};
    WindowContext context{&tag, [this](QWidget *) { ++aboutShown; }, &dialogs};
    TFormPrincipale principale{context};
    TFormDerive derive{context, random};

    Windows()
    {
        principale.repertoire = kFixtures;
        derive.repertoire = kFixtures;
    }
    // Shows and activates a window as the launcher would, without its nested loop.
    static void activate(SimulationWindow &window)
    {
        window.show();
        window.FormActivate();
    }
};

QStringList actionNames(const QList<QAction *> &actions)
{
    QStringList names;
    for (QAction *action : actions)
        names << (action->menu() ? action->menu()->objectName() : action->objectName());
    return names;
}

} // namespace

class WindowsTest : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void menuBar();
    void panelsLoadFromRepertoire();
    void resetAtNextTick();
    void displayOptionTakesARow();
    void failingResetReportedOnce();
    void shortcutsWorkInsidePanels();
    void missingPanelLeavesWindowUsable();
    void printing();
};

void WindowsTest::layout_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("text");
    QTest::addColumn<QRect>("graph");
    QTest::addColumn<QRect>("controls");
    QTest::addColumn<QRect>("results");
    QTest::newRow("1024x748") << QSize(1024, 748) << QRect(0, 0, 512, 374) << QRect(512, 0, 512, 374)
                              << QRect(0, 374, 512, 376) << QRect(512, 374, 512, 376);
    // The rightmost column is covered by no quadrant and shows the window's black.
    QTest::newRow("odd width") << QSize(1023, 748) << QRect(0, 0, 511, 374) << QRect(511, 0, 511, 374)
                               << QRect(0, 374, 511, 376) << QRect(511, 374, 511, 376);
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
    window.layoutClientArea(client.width(), client.height());
    window.setDefaults();
    QCOMPARE(window.PanelHG->geometry(), text);
    QCOMPARE(window.DXGraph->geometry(), graph);
    QCOMPARE(window.PanelBG->geometry(), controls);
    QCOMPARE(window.PanelBD->geometry(), results);
    QCOMPARE(window.FlashBut->widget()->geometry(), QRect(QPoint(0, 0), results.size()));
    QCOMPARE(window.FlashBG->widget()->geometry(), QRect(QPoint(0, 0), results.size()));
    QCOMPARE(window.FlashHG->widget()->geometry(), QRect(QPoint(0, 0), text.size()));
    QCOMPARE(window.largeur, graph.width() - 100);
    QCOMPARE(window.hauteur, graph.height() - 80);
    QVERIFY(window.store.raz);
    QCOMPARE(window.store.numcourbe, 1);
    QCOMPARE(window.nbgen, 100);
}

void WindowsTest::menuBar()
{
    Windows w;
    for (SimulationWindow *window : {static_cast<SimulationWindow *>(&w.principale), static_cast<SimulationWindow *>(&w.derive)}) {
        const QList<QAction *> bar = window->menuBar()->actions();
        QCOMPARE(actionNames(bar), QStringList({"Fichier1", "Affichage1", "Fentre1", "Aide1", "", "Credits1"}));
        QCOMPARE(bar[4]->text(), QString());
        QVERIFY(!bar[5]->text().isEmpty());
        QCOMPARE(actionNames(window->Fichier1->actions()), QStringList({"Imprimer1", "N1", "Quitter1"}));
        QVERIFY(window->Fichier1->actions()[1]->isSeparator());
        QCOMPARE(actionNames(window->Affichage1->actions()),
                 QStringList({"Construirelacourbe1", "Graphiquesurfondblanc1", "raitpais1", "Plusieurscourbes1",
                              "Effacerlescourbesmmorises1"}));
        QCOMPARE(actionNames(window->Fentre1->actions()), QStringList({"Slectionnaturelle1", "Drivegntique1"}));
        QCOMPARE(actionNames(window->Menucach1->actions()), QStringList({"effacerecran", "affichecourbe"}));
        QVERIFY(!actionNames(bar).contains(QStringLiteral("Menucach1")));

        QCOMPARE(window->Imprimer1->text(), QStringLiteral("Im&primer"));
        QCOMPARE(window->Imprimer1->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
        QCOMPARE(window->Quitter1->text(), QStringLiteral("&Quitter"));
        QCOMPARE(window->Quitter1->shortcut(), QKeySequence(QStringLiteral("Alt+F4")));
        QCOMPARE(window->Construirelacourbe1->shortcuts(),
                 QList<QKeySequence>({QKeySequence(QStringLiteral("Ctrl+Enter")), QKeySequence(QStringLiteral("Ctrl+Return"))}));
        QCOMPARE(window->raitpais1->text(), QStringLiteral("Trait épais"));
        QCOMPARE(window->Effacerlescourbesmmorises1->text(), QStringLiteral("Effacer toutes les courbes"));
        QCOMPARE(window->Fentre1->title(), QStringLiteral("Fenêtre"));
        QCOMPARE(window->auteur1->text(), QStringLiteral("A propos de l'auteur"));
        for (QAction *option : {window->Graphiquesurfondblanc1, window->raitpais1, window->Plusieurscourbes1})
            QVERIFY(option->isCheckable() && option->isChecked());
        QCOMPARE(window->windowTitle(), QStringLiteral("Bralune"));
        QCOMPARE(window->Timer1->interval(), 200);
        QVERIFY(window->Timer1->isActive());
    }
    QVERIFY(w.principale.Slectionnaturelle1->isChecked() && !w.principale.Drivegntique1->isChecked());
    QVERIFY(w.derive.Drivegntique1->isChecked() && !w.derive.Slectionnaturelle1->isChecked());

    // The window's own "Fenêtre" item does nothing; the other one switches.
    w.principale.Slectionnaturelle1->trigger();
    QCOMPARE(w.tag, 1);
    w.principale.Drivegntique1->trigger();
    QCOMPARE(w.tag, 2);
    w.derive.Drivegntique1->trigger();
    QCOMPARE(w.tag, 2);
    w.derive.Slectionnaturelle1->trigger();
    QCOMPARE(w.tag, 1);
    w.derive.Credits1->trigger();
    w.derive.auteur1->trigger();
    QCOMPARE(w.aboutShown, 2);
}

void WindowsTest::panelsLoadFromRepertoire()
{
    Windows w;
    Windows::activate(w.derive);
    QCOMPARE(w.derive.FlashBut->moviePath(), kFixtures + "/anims/controles_derive.qml");
    QCOMPARE(w.derive.FlashHG->moviePath(), kFixtures + "/anims/texte_derive.qml");
    QCOMPARE(w.derive.FlashBG->moviePath(), kFixtures + "/anims/result_derive.qml");
    QCOMPARE(w.derive.FlashBut->GetVariable(QStringLiteral("effectif")), QStringLiteral("50"));
    QVERIFY(w.derive.FlashBG->errorText().isEmpty());
}

void WindowsTest::resetAtNextTick()
{
    Windows w;
    Windows::activate(w.principale);
    SimulationWindow &window = w.principale;
    QVERIFY(window.store.raz);
    window.Construirelacourbe1Click();  // before the tick: records nothing
    QCOMPARE(window.store.numcourbe, 1);
    QCOMPARE(window.FlashBG->GetVariable(QStringLiteral("nom12")), QStringLiteral("A//a :"));
    QVERIFY(window.FlashBG->GetVariable(QStringLiteral("fi1")).isEmpty());

    QTRY_VERIFY_WITH_TIMEOUT(!window.store.raz, 2000);
    for (int r = 1; r <= CurveStore::kMemoryRows; ++r)
        QVERIFY(!window.store.holdsCurve(r));
    window.FlashBut->SetVariable(QStringLiteral("f0"), QStringLiteral("0.25"));
    window.Construirelacourbe1Click();
    QCOMPARE(window.store.numcourbe, 2);
    QCOMPARE(window.FlashBG->GetVariable(QStringLiteral("fi1")), QStringLiteral("0.25"));
    QVERIFY(w.dialogs.errors.isEmpty());
}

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
    window.FlashBut->SetVariable(QStringLiteral("nbgen"), QStringLiteral("cent"));
    QTest::qWait(700);  // several ticks
    QCOMPARE(w.dialogs.errors, QStringList{QStringLiteral("'cent' is not a valid integer value")});
    QVERIFY(window.store.raz);

    window.FlashBut->SetVariable(QStringLiteral("nbgen"), QStringLiteral("dix"));
    QTRY_COMPARE_WITH_TIMEOUT(w.dialogs.errors.size(), 2, 1000);
    QTest::qWait(500);
    QCOMPARE(w.dialogs.errors.size(), 2);

    window.FlashBut->SetVariable(QStringLiteral("nbgen"), QStringLiteral("10"));
    QTRY_VERIFY_WITH_TIMEOUT(!window.store.raz, 1000);
    window.Effacerlescourbesmmorises1Click();
    window.FlashBut->SetVariable(QStringLiteral("nbgen"), QStringLiteral("dix"));
    QTRY_COMPARE_WITH_TIMEOUT(w.dialogs.errors.size(), 3, 1000);  // again, after a success
}

void WindowsTest::shortcutsWorkInsidePanels()
{
    Windows w;
    Windows::activate(w.principale);
    SimulationWindow &window = w.principale;
    QTRY_VERIFY_WITH_TIMEOUT(!window.store.raz, 2000);
    QQuickWidget *view = window.FlashBut->quickWidget();
    window.activateWindow();
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    QTest::keyClick(view, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(window.store.numcourbe, 2);  // one run, not one from the menu and one from the field
    QTest::keyClick(view, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(w.dialogs.printerDialogs, 1);

    QTest::keyClick(view, Qt::Key_F4, Qt::AltModifier);
    QCOMPARE(w.tag, 0);
}

void WindowsTest::missingPanelLeavesWindowUsable()
{
    Windows w;
    w.principale.repertoire = QStringLiteral(BRALUNE_TEST_DIR "/fixtures/nowhere");
    Windows::activate(w.principale);
    QVERIFY(w.principale.FlashBut->errorText().contains(QStringLiteral("controles.qml")));
    // Its variables read as empty text: the reset reports one conversion error.
    QTRY_COMPARE_WITH_TIMEOUT(w.dialogs.errors, QStringList{QStringLiteral("'' is not a valid integer value")}, 1000);
    QTest::qWait(500);
    QCOMPARE(w.dialogs.errors.size(), 1);
}

void WindowsTest::printing()
{
    Windows w;
    Windows::activate(w.derive);
    SimulationWindow &window = w.derive;
    QTRY_VERIFY_WITH_TIMEOUT(!window.store.raz, 2000);
    window.Construirelacourbe1Click();
    window.FlashBut->SetVariable(QStringLiteral("nomall1"), QStringLiteral("Z"));

    // Cancel prints nothing and reads nothing.
    window.Imprimer1->trigger();
    QCOMPARE(w.dialogs.printerDialogs, 1);
    QCOMPARE(window.nomall1, QStringLiteral("A"));

    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("graphique.pdf")));
    QVERIFY(window.printOn(printer));
    QCOMPARE(window.nomall1, QStringLiteral("Z"));  // read again for the caption
    QVERIFY(QFileInfo(printer.outputFileName()).size() > 0);
    QCOMPARE(window.store.numcourbe, 2);  // printing runs nothing
    QVERIFY(w.dialogs.errors.isEmpty());

    // A document that cannot be started: a French message, the window goes on.
    printer.setOutputFileName(folder.filePath(QStringLiteral("absent/graphique.pdf")));
    QVERIFY(!window.printOn(printer));
    QCOMPARE(w.dialogs.errors.size(), 1);
    QVERIFY(w.dialogs.errors[0].startsWith(QStringLiteral("L'impression n'a pas pu commencer")));
}

QTEST_MAIN(WindowsTest)
#include "tst_windows.moc"
