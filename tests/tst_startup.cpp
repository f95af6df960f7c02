// What the program sets up before its windows: Qt's French texts, the panels'
// renderer, the fonts carried beside it, and the signals that end it.
#include "bundledfonts.h"
#include "qmlpanelhost.h"
#include "qtfrench.h"
#include "quitsignals.h"
#include "randomsource.h"
#include "recordingdialogs.h"
#include "uprincipale.h"

#include <QAction>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QTranslator>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QFileIconProvider>
#include <QtTest>

#include <csignal>

namespace {

// How the menu writes the shortcut of "Construire la courbe".
QString runShortcutAsShown()
{
    RecordingDialogs dialogs;
    int tag = 1;
    TFormPrincipale window({&tag, nullptr, &dialogs});
    return window.Construirelacourbe1->shortcut().toString(QKeySequence::NativeText);
}

QString cancelButtonText()
{
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void missingTranslationChangesNothing();
    void qtTextsInFrench();
    void panelsRenderInSoftware();
    void fontsBesideTheProgram();
    void quitSignals_data();
    void quitSignals();
    void quitSignalsKeepWhatWasThere();
};

// Each case starts with Qt's English texts, whatever the one before installed.
void StartupTest::cleanup()
{
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// Without the file the program starts all the same, with Qt's English texts.
void StartupTest::missingTranslationChangesNothing()
{
    QTemporaryDir empty;
    QVERIFY(!installQtFrench(*QCoreApplication::instance(), empty.path()));
    QCOMPARE(runShortcutAsShown(), QStringLiteral("Ctrl+Enter"));
    QCOMPARE(cancelButtonText(), QStringLiteral("Cancel"));
}

void StartupTest::qtTextsInFrench()
{
    QVERIFY2(installQtFrench(*QCoreApplication::instance()),
             "qtbase_fr.qm is missing: scripts/install-deps installs qt6-translations-l10n");
    QCOMPARE(runShortcutAsShown(), QStringLiteral("Ctrl+Entrée"));
    QCOMPARE(cancelButtonText(), QStringLiteral("Annuler"));
    // The file dialog's type column, which Qt's catalogue leaves in English.
    QTemporaryDir folder;
    QCOMPARE(QFileIconProvider().type(QFileInfo(folder.path())), QStringLiteral("Dossier"));
}

// No OpenGL: a panel is drawn by Qt Quick's software renderer.
void StartupTest::panelsRenderInSoftware()
{
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QSKIP("QT_QUICK_BACKEND chooses the renderer");
    useSoftwarePanelRenderer();
    QCOMPARE(QQuickWindow::sceneGraphBackend(), QStringLiteral("software"));

    QWidget window;
    window.resize(200, 100);
    QmlPanelHost host(&window);
    host.widget()->setGeometry(0, 0, 200, 100);
    host.Movie(QStringLiteral(BRALUNE_TEST_DIR "/fixtures/panel_basic.qml"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QQuickWindow *scene = host.quickWidget()->quickWindow();
    QTRY_VERIFY(scene->rendererInterface()->graphicsApi() == QSGRendererInterface::Software);
    QTRY_COMPARE(host.quickWidget()->grabFramebuffer().pixelColor(5, 5), QColor(0, 128, 128));
}

void StartupTest::quitSignals_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

// The signal reaches the program through its event loop, not inside the handler.
void StartupTest::quitSignals()
{
    QFETCH(int, signal);
    int calls = 0;
    QuitSignals quit([&calls] { ++calls; });
    QCOMPARE(::raise(signal), 0);
    QCOMPARE(calls, 0);
    QTRY_COMPARE(calls, 1);
    QTest::qWait(50);
    QCOMPARE(calls, 1);
}

namespace {
int customHandlerCalls = 0;
void customHandler(int) { ++customHandlerCalls; }
sighandler_t currentHandler(int signal)
{
    struct sigaction action = {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}
} // namespace

// An ignored signal stays ignored (nohup), and every signal gets back what it
// had before, not the default.
void StartupTest::quitSignalsKeepWhatWasThere()
{
    const auto hup = std::signal(SIGHUP, SIG_IGN);
    const auto intr = std::signal(SIGINT, customHandler);
    const sighandler_t term = currentHandler(SIGTERM);
    int calls = 0;
    {
        QuitSignals quit([&calls] { ++calls; });
        QVERIFY(currentHandler(SIGHUP) == SIG_IGN);
        QCOMPARE(::raise(SIGHUP), 0);
        QTest::qWait(50);
        QCOMPARE(calls, 0);
        QCOMPARE(::raise(SIGINT), 0);
        QTRY_COMPARE(calls, 1);
        QCOMPARE(customHandlerCalls, 0);
    }
    QVERIFY(currentHandler(SIGHUP) == SIG_IGN);
    QVERIFY(currentHandler(SIGINT) == &customHandler);
    QVERIFY(currentHandler(SIGTERM) == term);
    std::signal(SIGHUP, hup);
    std::signal(SIGINT, intr);
}

void StartupTest::fontsBesideTheProgram()
{
    // The Windows folder carries DejaVu Sans in fonts/; other files there and
    // a missing folder change nothing.
    const QString font = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!QFileInfo::exists(font))
        QSKIP("DejaVu Sans is not installed here");
    QTemporaryDir folder;
    QVERIFY(QFile::copy(font, folder.filePath(QStringLiteral("DejaVuSans.ttf"))));
    QFile notes(folder.filePath(QStringLiteral("LICENSE.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();

    QCOMPARE(addBundledFonts(folder.filePath(QStringLiteral("absent"))), 0);
    QCOMPARE(addBundledFonts(folder.path()), 1);
    QVERIFY(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")));
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
