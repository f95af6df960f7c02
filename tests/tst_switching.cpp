// Start-up, window switching, quitting and the About window, through the real launcher.
#include "program.h"
#include "qmlpanelhost.h"
#include "recordingdialogs.h"
#include "uauteur.h"
#include "uderive.h"
#include "ulanceur.h"
#include "uprincipale.h"

#include <QAction>
#include <QTextBrowser>
#include <QtTest>

#include <functional>

namespace {

const QString kFixtures = QStringLiteral(BRALUNE_TEST_DIR "/fixtures/window");

// Runs the steps one after the other from timers, while the launcher's loop
// holds the nested modal showings.
class Script : public QObject {
public:
    explicit Script(std::initializer_list<std::function<void()>> steps) : steps_(steps) {}
    void start() { QTimer::singleShot(400, this, [this] { next(); }); }

private:
    void next()
    {
        if (index_ >= steps_.size())
            return;
        auto step = steps_[index_++];
        QTimer::singleShot(400, this, [this] { next(); });  // queued before a step that may block
        step();
    }
    std::vector<std::function<void()>> steps_;
    size_t index_ = 0;
};

struct Started {
    RecordingDialogs dialogs;
    RandomSource random{[] { return uint64_t(777); }};
    std::unique_ptr<Program> program;
    QStringList shown;

    Started()
    {
        QDir::setCurrent(kFixtures);
        program = std::make_unique<Program>(dialogs, random);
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
    void aboutReturnsToTheSameWindow();
    void closeFromOutsideEndsTheProgram();
    void programCloseWithSameTagShowsAgain();
    void quitProgramEndsFromAnyWindow();
    void missingAboutPageIsExplained();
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
    Script script{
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
    Script script{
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
    Script script{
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

void SwitchingTest::aboutReturnsToTheSameWindow()
{
    Started s;
    int opened = 0;
    Script script{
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

void SwitchingTest::closeFromOutsideEndsTheProgram()
{
    Started s;
    Script script{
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
    Script script{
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
    Script script{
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
