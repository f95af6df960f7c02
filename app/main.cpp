#include "bundledfonts.h"
#include "commandline.h"
#include "datafolder.h"
#include "pagetext.h"
#include "program.h"
#include "qmlpanelhost.h"
#include "qtfrench.h"
#include "quitsignals.h"
#include "scenariosession.h"
#include "startproblem.h"
#include "ulanceur.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

#ifdef Q_OS_WIN
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#ifdef Q_OS_WASM
#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#endif

namespace {

// The program's folder, known before any application object exists.
QString programFolder(const char *argv0)
{
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    const QString path = self.exists() ? self.canonicalFilePath() : QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath();
    return QFileInfo(path).absolutePath();
}

// A windowed Windows program has no console: typed in cmd, its answers to
// --help and --version would go nowhere, so it writes to cmd's console. Output
// that is redirected already (a pipe, a file) stays where it is.
void answerInParentConsole()
{
#ifdef Q_OS_WIN
    if (GetStdHandle(STD_OUTPUT_HANDLE) == nullptr && AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
#endif
}

#ifdef Q_OS_WASM
// The lessons of a browser page, for a file dropped on the page (index.html
// keeps it in the page's memory, then calls braluneOpenLesson with its path).
ScenarioSession *pageScenarios = nullptr;

void openLessonFromPage(const std::string &path)
{
    if (pageScenarios)
        pageScenarios->openInShownWindow(QString::fromStdString(path));
}

EMSCRIPTEN_BINDINGS(bralune_page)
{
    emscripten::function("braluneOpenLesson", &openLessonFromPage);
}
#endif

} // namespace

#ifdef Q_OS_WASM
// What the visible windows say (pagetext.h), as UTF-8 kept until the next
// call. A plain export, not an embind one: embind answers a call made while
// a box waits for its answer only once the box has closed.
extern "C" EMSCRIPTEN_KEEPALIVE const char *braluneTextOfPage()
{
    static std::string text;
    text = textOfVisibleWindows().toStdString();
    return text.c_str();
}
#endif

int main(int argc, char *argv[])
{
    // Read before QApplication, which needs a display: --help and --version
    // must answer on a server or over ssh, without opening anything.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    CommandLine line = parseCommandLine(arguments);
    // No panels, whether in the folder given or in any folder looked in, would
    // open windows of empty quadrants and unreadable errors: said at once, like
    // a mistyped option.
    if (line.error.isEmpty() && !line.help && !line.version)
        line.error = panelsProblem(line.panels, QDir::currentPath(), programFolder(argv[0]));
    if (!line.error.isEmpty() || line.help || line.version)
        answerInParentConsole();
    if (!line.error.isEmpty()) {
        std::fprintf(stderr, "bralune : %s\nEssayez « bralune --help ».\n", qPrintable(line.error));
        // Started from a desktop shortcut, nobody reads stderr.
        if (startBoxCanBeSeen(arguments)) {
            QApplication application(argc, argv);
            installQtFrench(application);
            BoxDialogs dialogs;
            reportStartProblem(dialogs, line.error);
        }
        return 2;
    }
    if (line.help || line.version) {
        const QString text = line.help ? helpText(installedDataFolder(programFolder(argv[0])))
                                       : versionText() + QLatin1Char('\n');
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    setPanelFolderOption(line.panels);

#if defined(Q_OS_WIN) || defined(Q_OS_WASM)
    // Only the Basic style is shipped for Windows and the browser, where the
    // default would be another; a panel importing QtQuick.Controls gets Basic.
    if (!qEnvironmentVariableIsSet("QT_QUICK_CONTROLS_STYLE"))
        qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
#endif
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Bralune"));
    application.setApplicationVersion(QStringLiteral(BRALUNE_VERSION));
    application.setQuitOnLastWindowClosed(false);  // the launcher decides when the program ends
    installQtFrench(application);                  // without the file, Qt's texts stay English
    addBundledFonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    useSoftwarePanelRenderer();                    // before the windows create their panels

    BoxDialogs dialogs;
    RandomSource random;
    Program program(dialogs, random);
    TFormLanceur &launcher = *program.FormLanceur;
    if (!line.scenario.isEmpty())
        program.scenarios->openAtStart(line.scenario);
#ifdef Q_OS_WASM
    pageScenarios = program.scenarios.get();
#endif

    // SIGTERM, SIGINT and SIGHUP close every box and window and end the
    // program. The end of the desktop session needs nothing here: when the
    // session manager has let it end (not at its first request to save, which
    // the session may still cancel), Qt closes the windows, and a close that
    // does not come from the program ends it through the launcher.
    QuitSignals quitSignals([&launcher] { launcher.quitProgram(); });

    launcher.show();
    return application.exec();
}
