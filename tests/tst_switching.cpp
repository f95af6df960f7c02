// Start-up, window switching, quitting and the About window, through the real launcher.
#include "consigneview.h"
#include "program.h"
#include "qmlpanelhost.h"
#include "recordingdialogs.h"
#include "scenariosession.h"
#include "stepscript.h"
#include "uauteur.h"
#include "uderive.h"
#include "ulanceur.h"
#include "uprincipale.h"

#include <QAction>
#include <QDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QQuickWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <functional>

namespace {

const QString kFixtures = QStringLiteral(BRALUNE_TEST_DIR "/fixtures/window");

struct Started {
    RecordingDialogs dialogs;
    RandomSource random{[] { return uint64_t(777); }};
    std::unique_ptr<Program> program;
    QStringList shown;

    // The program with recording dialogs, or with `real` ones.
    explicit Started(Dialogs *real = nullptr)
    {
        QDir::setCurrent(kFixtures);
        program = std::make_unique<Program>(real ? *real : dialogs, random);
    }
    TFormLanceur &launcher() { return *program->FormLanceur; }
    TFormPrincipale &selection() { return *program->FormPrincipale; }
    TFormDerive &drift() { return *program->FormDerive; }
    // Notes which simulation window is on screen.
    void see()
    {
        shown << (selection().isVisible() ? "selection" : "") + QString(drift().isVisible() ? "drift" : "");
    }
};

} // namespace

class SwitchingTest : public QObject {
    Q_OBJECT
private slots:
    void windowsCreatedInOrder();
    void selectionDriftSelection();
    void quitFromEither_data();
    void quitFromEither();
    void panelCommandSwitches();
    void lessonComesBackWithItsWindow();
    void aboutReturnsToTheSameWindow();
    void launchWindowsReachTheDialogs();
    void closeFromOutsideEndsTheProgram();
    void programCloseWithSameTagShowsAgain();
    void quitProgramEndsFromAnyWindow();
    void quitClosesBoxesAndOpensNothingMore();
    void switchesKeepOnlyTheCurrentPanelViews();
    void missingAboutPageIsExplained();
    void aboutPageListsEveryMenuItem();
    // Last: the Quit event ends every event loop of the thread for good.
    void sessionEndEndsTheProgram();
};

void SwitchingTest::windowsCreatedInOrder()
{
    Started s;
    QCOMPARE(s.launcher().Tag, 1);
    QCOMPARE(s.selection().repertoire, kFixtures);
    QCOMPARE(s.drift().repertoire, kFixtures);
    QVERIFY(!s.launcher().isEnabled());
    QVERIFY(s.launcher().windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(s.program->FormAuteur->windowTitle(), QStringLiteral("Informations concernant l'auteur"));
    QCOMPARE(s.program->FormAuteur->size(), QSize(492, 414));
}

void SwitchingTest::selectionDriftSelection()
{
    Started s;
    StepScript script{
        [&] {
            s.see();
            s.selection().FlashBut->SetVariable("f0", "0.3");
            s.selection().Construirelacourbe1->trigger();
            s.selection().Drivegntique1->trigger();
        },
        [&] {
            s.see();
            QVERIFY(!s.drift().store.raz);
            s.drift().Slectionnaturelle1->trigger();
        },
        [&] {
            s.see();
            // Shown again: laid out afresh, its panel restarted and its memory emptied.
            QCOMPARE(s.selection().FlashBut->GetVariable("f0"), QStringLiteral("0.5"));
            QVERIFY(!s.selection().store.holdsCurve(1));
            s.selection().Quitter1->trigger();
        },
    };
    script.start();
    s.launcher().FormActivate();
    QCOMPARE(s.shown, QStringList({"selection", "drift", "selection"}));
    QCOMPARE(s.launcher().Tag, 0);
    QVERIFY(!s.selection().isVisible() && !s.drift().isVisible());
}

void SwitchingTest::quitFromEither_data()
{
    QTest::addColumn<bool>("fromDrift");
    QTest::newRow("selection") << false;
    QTest::newRow("drift") << true;
}

void SwitchingTest::quitFromEither()
{
    QFETCH(bool, fromDrift);
    Started s;
    StepScript script{
        [&] {
            if (fromDrift)
                s.selection().Drivegntique1->trigger();
        },
        [&] {
            s.see();
            (fromDrift ? static_cast<SimulationWindow &>(s.drift()) : s.selection()).Quitter1->trigger();
        },
    };
    script.start();
    s.launcher().FormActivate();
    QCOMPARE(s.shown, QStringList{fromDrift ? "drift" : "selection"});
    QCOMPARE(s.launcher().Tag, 0);
}

void SwitchingTest::panelCommandSwitches()
{
    Started s;
    StepScript script{
        [&] { emit s.selection().FlashBG->fsCommand("bascule", ""); },
        [&] {
            s.see();
            emit s.drift().FlashBut->fsCommand("bascule", "");
        },
        [&] {
            s.see();
            s.selection().Quitter1->trigger();
        },
    };
    script.start();
    s.launcher().FormActivate();
    QCOMPARE(s.shown, QStringList({"drift", "selection"}));
}

// A lesson belongs to the session: a visit to the other window and back
// shows its consigne and values again; another lesson replaces it.
void SwitchingTest::lessonComesBackWithItsWindow()
{
    QTemporaryDir folder;
    const auto lesson = [&folder](const QString &name, const QByteArray &window, const QByteArray &valeurs) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the fixture");
        file.write(R"({"format": "bralune-scenario", "version": 1, "titre": ")" + name.toUtf8()
                   + R"(", "consigne": "Observez.", "fenetre": ")" + window + R"(", "valeurs": {)" + valeurs + "}}");
        return file.fileName();
    };
    const QString driftLesson = lesson("derive", "derive", R"("effectif": "12", "f0": "0.2")");
    const QString selectionLesson = lesson("selection", "selection", R"("f0": "0.7")");
    Started s;
    ScenarioSession &session = *s.program->scenarios;
    const auto consigne = [&session](SimulationWindow &window) {
        const ConsigneView *view = session.consigneOf(window);
        return view->isHidden() ? QString() : view->titre() + " : " + view->consigne();
    };
    const auto offered = [](SimulationWindow &window) {
        return window.findChild<QAction *>("Afficherlaconsigne1")->isEnabled();
    };
    const auto drift = [&s](const char *name) { return s.drift().FlashBut->GetVariable(name); };
    StepScript script{
        [&] { QVERIFY(session.open(s.selection(), driftLesson)); },
        [&] {
            s.see();
            QCOMPARE(drift("effectif"), QStringLiteral("12"));
            QCOMPARE(consigne(s.drift()), QStringLiteral("derive : Observez."));
            // Typed since, then hidden: both come back as the lesson has them.
            s.drift().FlashBut->SetVariable("effectif", "99");
            session.consigneOf(s.drift())->findChild<QPushButton *>("masquerConsigne")->click();
            s.drift().Construirelacourbe1->trigger();
            s.drift().Slectionnaturelle1->trigger();
        },
        [&] {
            s.see();
            QCOMPARE(consigne(s.selection()), QString());
            QVERIFY(!offered(s.selection()));
            QCOMPARE(s.selection().FlashBut->GetVariable("f0"), QStringLiteral("0.5"));
            s.selection().Drivegntique1->trigger();
        },
        [&] {
            s.see();
            QCOMPARE(drift("effectif"), QStringLiteral("12"));
            QCOMPARE(drift("f0"), QStringLiteral("0.2"));
            QCOMPARE(consigne(s.drift()), QStringLiteral("derive : Observez."));
            QVERIFY(offered(s.drift()));
            // The graph and the results start afresh, as after any switch.
            QVERIFY(!s.drift().store.holdsCurve(1));
            QVERIFY(session.open(s.drift(), selectionLesson));
        },
        [&] {
            s.see();
            QCOMPARE(s.selection().FlashBut->GetVariable("f0"), QStringLiteral("0.7"));
            QCOMPARE(consigne(s.selection()), QStringLiteral("selection : Observez."));
            s.selection().Drivegntique1->trigger();
        },
        [&] {
            s.see();
            // Replaced: the drift window is back to its panel's own values.
            QCOMPARE(drift("effectif"), QStringLiteral("50"));
            QCOMPARE(consigne(s.drift()), QString());
            QVERIFY(!offered(s.drift()));
            s.drift().Quitter1->trigger();
        },
    };
    script.start();
    s.launcher().FormActivate();
    QCOMPARE(s.shown, QStringList({"drift", "selection", "drift", "selection", "drift"}));
    QVERIFY(s.dialogs.warnings.isEmpty());
}

void SwitchingTest::aboutReturnsToTheSameWindow()
{
    Started s;
    int opened = 0;
    StepScript script{
        [&] {
            s.drift().Construirelacourbe1->trigger();
            emit s.drift().FlashBut->fsCommand("auteur", "");  // blocks until the About window closes
        },
        [&] {
            ++opened;
            QVERIFY(s.program->FormAuteur->isVisible());
            QVERIFY(s.program->FormAuteur->isModal());
            QVERIFY(s.program->FormAuteur->WebBrowser1->toPlainText().contains("Bralune"));
            s.program->FormAuteur->close();
        },
        [&] {
            s.see();
            QCOMPARE(s.drift().store.numcourbe, 2);  // its curve is still there
            QVERIFY(s.drift().store.holdsCurve(1));
            s.drift().Quitter1->trigger();
        },
    };
    s.launcher().Tag = 2;
    script.start();
    s.launcher().FormActivate();
    QCOMPARE(opened, 1);
    QCOMPARE(s.shown, QStringList{"drift"});
}

// The program's own windows over the drift window are heard through the
// dialogs it was given, past the layer that silences them after a quit.
void SwitchingTest::launchWindowsReachTheDialogs()
{
    Started s;
    QStringList opened;
    s.dialogs.opening = [&opened](QDialog &window) {
        opened << window.windowTitle();
        QTimer::singleShot(0, &window, &QDialog::reject);
    };
    StepScript script{
        [&] {
            s.drift().Construirelacourbe1->trigger();
            s.drift().Individus1->trigger();
        },
        [&] { s.drift().Quitter1->trigger(); },
    };
    s.launcher().Tag = 2;
    script.start();
    s.launcher().FormActivate();
    QCOMPARE(opened, QStringList{"Individus"});
    QCOMPARE(s.dialogs.warnings, QStringList());
}

void SwitchingTest::closeFromOutsideEndsTheProgram()
{
    Started s;
    StepScript script{
        [&] { s.selection().close(); },  // as the window manager would
    };
    script.start();
    s.launcher().FormActivate();
    QCOMPARE(s.launcher().Tag, 0);
    QVERIFY(!s.drift().isVisible());
}

void SwitchingTest::programCloseWithSameTagShowsAgain()
{
    Started s;
    StepScript script{
        [&] {
            s.see();
            s.selection().Construirelacourbe1->trigger();
            s.selection().Close();  // Tag still 1
        },
        [&] {
            s.see();
            QVERIFY(!s.selection().store.holdsCurve(1));  // a new showing, a new activation
            s.selection().Quitter1->trigger();
        },
    };
    script.start();
    s.launcher().FormActivate();
    QCOMPARE(s.shown, QStringList({"selection", "selection"}));
}

void SwitchingTest::quitProgramEndsFromAnyWindow()
{
    Started s;
    StepScript script{
        [&] { s.selection().Drivegntique1->trigger(); },
        [&] { emit s.drift().FlashBut->fsCommand("auteur", ""); },
        [&] { s.launcher().quitProgram(); },  // SIGTERM or the session ending, over the About window
    };
    script.start();
    s.launcher().FormActivate();
    QCOMPARE(s.launcher().Tag, 0);
    QVERIFY(!s.program->FormAuteur->isVisible());
    QVERIFY(!s.selection().isVisible() && !s.drift().isVisible());
}

// The About page tells the version and names every item of both windows' menus.
void SwitchingTest::aboutPageListsEveryMenuItem()
{
    Started s;
    QDir::setCurrent(QStringLiteral(BRALUNE_SOURCE_DIR));  // the page the program ships
    TFormAuteur &about = *s.program->FormAuteur;
    about.FormActivate();
    const QString page = about.WebBrowser1->toPlainText().simplified();
    QVERIFY2(page.contains(QStringLiteral("Version " BRALUNE_VERSION)), qPrintable(page));
    for (SimulationWindow *window : {static_cast<SimulationWindow *>(&s.selection()), static_cast<SimulationWindow *>(&s.drift())}) {
        const QList<QAction *> bar = window->menuBar()->actions();
        for (QAction *entry : bar) {
            if (!entry->menu())
                continue;
            const QList<QAction *> items = entry->menu()->actions();
            for (QAction *item : items) {
                if (item->isSeparator())
                    continue;
                const QString caption = item->text().remove(QLatin1Char('&'));
                QVERIFY2(page.contains(caption), qPrintable(caption));
                // Shortcuts whose key names need no translation ("Ctrl+M", "Alt+F4").
                const QString keys = item->shortcut().toString(QKeySequence::PortableText);
                if (QRegularExpression(QStringLiteral("^(Ctrl|Alt)\\+([A-Z]|F\\d+)$")).match(keys).hasMatch())
                    QVERIFY2(page.contains(keys), qPrintable(caption + QLatin1Char(' ') + keys));
            }
        }
    }
}

// The session manager's last word (Qt turns it into a Quit event for the
// application, as when the session has really ended) ends the program from
// whichever window and box is shown.
void SwitchingTest::sessionEndEndsTheProgram()
{
    Started s;
    StepScript script{
        [&] { emit s.selection().FlashBut->fsCommand("bascule", ""); },
        [&] { emit s.drift().FlashBut->fsCommand("auteur", ""); },
        [&] {
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(qApp, &quit);
        },
    };
    script.start();
    s.launcher().FormActivate();
    QCOMPARE(s.launcher().Tag, 0);
    QVERIFY(!s.program->FormAuteur->isVisible());
    QVERIFY(!s.selection().isVisible() && !s.drift().isVisible());
}

// SIGTERM or the session ending while a warning box is open: the box closes,
// commands that come later open nothing, and the switching loop ends.
void SwitchingTest::quitClosesBoxesAndOpensNothingMore()
{
    BoxDialogs boxes;
    Started s(&boxes);
    bool boxWasOpen = false;
    QStringList opened;
    // Should anything open after the request, it is noted and closed, so that
    // the test fails instead of waiting for a click.
    QTimer watchdog;
    watchdog.setInterval(400);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            opened << window->windowTitle();
            if (auto *dialog = qobject_cast<QDialog *>(window))
                dialog->reject();
            else if (auto *simulation = qobject_cast<SimulationWindow *>(window))
                simulation->Quitter1Click();
        }
    });
    StepScript script{
        [&] {
            s.selection().FlashBut->SetVariable("nbgen", "0");
            s.selection().Construirelacourbe1->trigger();  // blocks in the warning box
        },
        [&] {
            boxWasOpen = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr;
            s.launcher().quitProgram();
            watchdog.start();
            emit s.selection().FlashBut->fsCommand("auteur", "");
            emit s.selection().FlashBut->fsCommand("bascule", "");
            s.selection().Imprimer1->trigger();
            s.selection().Construirelacourbe1->trigger();  // the same warning again
        },
    };
    script.start();
    s.launcher().FormActivate();
    QVERIFY(boxWasOpen);
    QCOMPARE(opened, QStringList());
    QCOMPARE(s.launcher().Tag, 2);  // written by the late "bascule", yet no window shown
    QVERIFY(s.drift().FlashBut->moviePath().isEmpty());
    QVERIFY(s.program->FormAuteur->WebBrowser1->toPlainText().isEmpty());
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

namespace {

int livePanelViews()
{
    int views = 0;
    for (QWidget *widget : QApplication::allWidgets())
        views += qobject_cast<QQuickWidget *>(widget) != nullptr;
    return views;
}

} // namespace

// The views each activation replaces are freed, though the program never
// leaves the launcher's loop: three per window remain, whatever the lesson's length.
void SwitchingTest::switchesKeepOnlyTheCurrentPanelViews()
{
    Started s;
    int switches = 0;
    int views = -1;
    QTimer driver;
    driver.setInterval(5);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        SimulationWindow *window = s.selection().isVisible() ? static_cast<SimulationWindow *>(&s.selection())
                                   : s.drift().isVisible()   ? &s.drift()
                                                             : nullptr;
        if (!window)
            return;
        if (switches == 50) {
            views = livePanelViews();
            window->Quitter1->trigger();
            return;
        }
        ++switches;
        // Sent by the document itself, so that its code is on the stack.
        QMetaObject::invokeMethod(window->FlashBut->rootObject(), "fsCommand", Q_ARG(QString, "lancer"),
                                  Q_ARG(QString, QString()));
        QMetaObject::invokeMethod(window->FlashBut->rootObject(), "fsCommand", Q_ARG(QString, "bascule"),
                                  Q_ARG(QString, QString()));
    });
    driver.start();
    // From inside an event loop, as in the program: a deferred deletion would wait for it.
    QEventLoop outer;
    QTimer::singleShot(0, &outer, [&] {
        s.launcher().FormActivate();
        outer.quit();
    });
    outer.exec();
    QCOMPARE(switches, 50);
    QCOMPARE(views, 6);
}

void SwitchingTest::missingAboutPageIsExplained()
{
    QTemporaryDir empty;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(empty.path());
    TFormAuteur about;
    about.FormActivate();
    QDir::setCurrent(previous);
    QVERIFY(about.WebBrowser1->toPlainText().contains(QStringLiteral("introuvable")));
    QVERIFY(about.WebBrowser1->toPlainText().contains(QStringLiteral("auteurkv.htm")));
}

QTEST_MAIN(SwitchingTest)
#include "tst_switching.moc"
