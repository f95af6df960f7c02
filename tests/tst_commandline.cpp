// The command line: options understood, and --help, --version and a wrong
// option answered by the real program without a display.
#include "commandline.h"
#include "recordingdialogs.h"
#include "startproblem.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Checks how a start of Bralune is decided, first through the functions called directly, then
// through the built program run as a child process. The direct tests cover parsing the arguments,
// the folder that must hold the panels, and whether an error box could be seen at all. Each slot
// ending in _data fills a table, and Qt Test runs the slot of the same name once per row of it.
// The last test starts the program with no display, then compares its exit code and both output
// streams. The tests themselves need no display either, since the main function is the guiless
// one.
class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void parsing_data();
    void parsing();
    void scenarioFile();
    void panelFolderChecked();
    void panelsFoundSomewhere();
    void startBoxOnlyWhereSeen_data();
    void startBoxOnlyWhereSeen();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
};

void CommandLineTest::parsing_data()
{
    // Every row must give its values in this column order, and parsing() fetches them by these
    // same names and types.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("version");
    QTest::addColumn<QString>("panels");
    QTest::addColumn<QString>("error");
    QTest::newRow("nothing") << QStringList{} << false << false << "" << "";
    QTest::newRow("--help") << QStringList{"--help"} << true << false << "" << "";
    QTest::newRow("-h") << QStringList{"-h"} << true << false << "" << "";
    QTest::newRow("--version") << QStringList{"--version"} << false << true << "" << "";
    QTest::newRow("--panels DIR") << QStringList{"--panels", "/srv/classe"} << false << false << "/srv/classe" << "";
    QTest::newRow("--panels=DIR") << QStringList{"--panels=classe"} << false << false << "classe" << "";
    // "offscreen", "id" and "p" are values of the options before them, while -reverse takes none.
    // A parser that skipped only the option names would report "offscreen" as an unexpected
    // argument, and --panels in their midst must still be read.
    QTest::newRow("Qt's options pass") << QStringList{"-platform", "offscreen", "-reverse", "--panels", "x", "-session", "id", "-plugin", "p"}
                                       << false << false << "x" << "";
    QTest::newRow("--panels without folder") << QStringList{"--panels"} << false << false << ""
                                             << "l'option --panels attend un dossier";
    QTest::newRow("unknown option") << QStringList{"--plein-ecran"} << false << false << "" << "option inconnue : --plein-ecran";
    QTest::newRow("stray argument") << QStringList{"figure.png"} << false << false << "" << "argument inattendu : figure.png";
    QTest::newRow("scenario file") << QStringList{"--panels", "x", "Buri.BRALUNE"} << false << false << "x" << "";
    // The first scenario file is taken, so the error names the second one.
    QTest::newRow("two scenario files") << QStringList{"a.bralune", "b.bralune"} << false << false << ""
                                        << "argument inattendu : b.bralune";
}

void CommandLineTest::parsing()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, help);
    QFETCH(bool, version);
    QFETCH(QString, panels);
    QFETCH(QString, error);
    const CommandLine line = parseCommandLine(arguments);
    // All four fields are compared on every row, so a row expecting an error also checks that the
    // others keep the values given in the table.
    QCOMPARE(line.help, help);
    QCOMPARE(line.version, version);
    QCOMPARE(line.panels, panels);
    QCOMPARE(line.error, error);
}

// A scenario file named on the line, whatever the case of its extension, is opened at start.
void CommandLineTest::scenarioFile()
{
    // Only the recognition of the extension ignores case: the name comes back exactly as typed.
    QCOMPARE(parseCommandLine({"--panels", "x", "Buri.BRALUNE"}).scenario, QStringLiteral("Buri.BRALUNE"));
    // The first file is still recorded although the second one makes the line an error.
    QCOMPARE(parseCommandLine({"a.bralune", "b.bralune"}).scenario, QStringLiteral("a.bralune"));
    QVERIFY(parseCommandLine({"figure.png"}).scenario.isEmpty());
}

// --panels names a folder holding the panels, or its anims/ folder; any
// other is refused in French before a window opens.
void CommandLineTest::panelFolderChecked()
{
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath("classe/anims"));
    QVERIFY(QDir(root.path()).mkpath("vide"));
    // An empty file is enough to count as a panel here, so the check does not depend on what the
    // file contains.
    QFile panel(root.filePath("classe/anims/controles_derive.qml"));
    QVERIFY(panel.open(QIODevice::WriteOnly));
    panel.close();
    // An empty string means there is no problem. The relative name "classe" is resolved against
    // the second argument, here the temporary root.
    QCOMPARE(panelFolderProblem("classe", root.path()), QString());
    // An absolute path stands on its own, whatever the second argument, and the anims/ folder
    // itself is accepted as well as its parent.
    QCOMPARE(panelFolderProblem(root.filePath("classe/anims"), "/"), QString());
    // The message shows the full path that was looked up, not the bare "absent" that was given.
    QCOMPARE(panelFolderProblem("absent", root.path()),
             QStringLiteral("le dossier « %1 » donné à --panels n'existe pas").arg(root.filePath("absent")));
    // This folder exists but holds no panels, which gives a different message from a missing
    // folder.
    QCOMPARE(panelFolderProblem("vide", root.path()),
             QStringLiteral("le dossier « %1 » donné à --panels ne contient pas les panneaux de Bralune "
                            "(anims/controles.qml, anims/controles_derive.qml…)")
                 .arg(root.filePath("vide")));
}

// Without --panels, the current directory or the installed folder must hold
// panels; otherwise the message names both folders looked in, long ones cut
// in their middle.
void CommandLineTest::panelsFoundSomewhere()
{
    QTemporaryDir root;
    const QString home = root.filePath("eleve");
    const QString bin = root.filePath("bin");
    const QString installed = root.filePath("share/bralune");
    // bin/ and share/bralune/ sit side by side because the installed folder is worked out from the
    // program's own folder, the third argument of panelsProblem. Its anims/ is created empty, so
    // the folder alone does not count as panels.
    QVERIFY(QDir().mkpath(home) && QDir().mkpath(bin) && QDir().mkpath(installed + "/anims"));
    const QString expected = QStringLiteral("les panneaux de Bralune (controles.qml, controles_derive.qml…) ne sont "
                                            "ni dans « %1/anims », sous le dossier courant, ni dans « %2/anims », "
                                            "installé avec le programme ; lancez Bralune depuis le dossier qui "
                                            "contient anims/, donnez ce dossier à --panels ou réinstallez Bralune");
    // Both lookups fail at this stage. This must run before a panel is put in the installed folder
    // below, which turns the same call into a success.
    QCOMPARE(panelsProblem(QString(), home, bin), expected.arg(home, installed));
    // When the current directory is the installed folder itself, both places are one, so the
    // message names it once with "ne sont pas dans".
    QVERIFY(panelsProblem(QString(), installed, bin).contains(QStringLiteral("ne sont pas dans « %1/anims » ;").arg(installed)));
    // A folder given to --panels gets the same answer as panelFolderProblem, with no mention of
    // the other two places.
    QCOMPARE(panelsProblem("absent", home, bin), panelFolderProblem("absent", home));

    // One panel is enough, even one that the messages do not name.
    QFile panel(installed + "/anims/texte_derive.qml");
    QVERIFY(panel.open(QIODevice::WriteOnly));
    panel.close();
    QCOMPARE(panelsProblem(QString(), home, bin), QString());

    // A path of 300 characters keeps its start and its end.
    const QString d100(100, QLatin1Char('d'));
    // Three names of 100 characters, each with its slash, add 303 characters to home. Splitting
    // them keeps each folder name within the usual limit of file systems.
    const QString deep = home + "/" + d100 + "/" + d100 + "/" + d100;
    QVERIFY(QDir().mkpath(deep));
    const QString problem = panelsProblem("nulle-part", deep, bin);
    // The folder alone is longer than 300 characters, so a whole message under 200 can only come
    // from a shortened path.
    QVERIFY2(problem.size() < 200, qPrintable(problem));
    // The cut must fall inside the run of d's, with at least four left on each side, and the first
    // 20 characters of the root must survive.
    QVERIFY(problem.contains(root.path().left(20)) && problem.contains(QStringLiteral("dddd…dddd")));
    QVERIFY(problem.contains(QStringLiteral("d/nulle-part »")));

    // Told in a box too, for a teacher who sees no terminal.
    RecordingDialogs dialogs;
    reportStartProblem(dialogs, problem);
    QCOMPARE(dialogs.errors.size(), 1);
    // Word joiners (U+2060) are stripped from the recorded text before comparing, while the
    // no-break space before the colon must be there. The box adds its own full stop, so the
    // problem text comes without one.
    QCOMPARE(dialogs.errors[0].remove(QChar(0x2060)), QStringLiteral("Bralune ne peut pas démarrer\u00a0: %1.").arg(problem));
}

void CommandLineTest::startBoxOnlyWhereSeen_data()
{
    // An empty cell is written to the environment as an empty variable, which has to count as no
    // display.
    QTest::addColumn<QString>("platform");  // QT_QPA_PLATFORM
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("seen");
    QTest::newRow("X11") << "" << ":0" << "" << QStringList{} << true;
    QTest::newRow("Wayland") << "" << "" << "wayland-0" << QStringList{} << true;
    QTest::newRow("no display") << "" << "" << "" << QStringList{} << false;
    // A platform forced by name needs its own display: xcb cannot use the Wayland one, and the
    // next row is the reverse case.
    QTest::newRow("xcb without X11") << "xcb" << "" << "wayland-0" << QStringList{} << false;
    QTest::newRow("wayland without it") << "wayland" << ":0" << "" << QStringList{} << false;
    QTest::newRow("offscreen") << "offscreen" << ":0" << "" << QStringList{} << false;
    // The option on the command line decides even though the variable is empty and an X11 display
    // exists.
    QTest::newRow("-platform offscreen") << "" << ":0" << "" << QStringList{"-platform", "offscreen"} << false;
    // Neither setting leads to a box: offscreen shows nothing, and xcb has no DISPLAY to open.
    QTest::newRow("-platform xcb, no X11") << "offscreen" << "" << "" << QStringList{"-platform", "xcb"} << false;
    // Options may follow the platform name after a colon, so the name has to be recognised with
    // them attached.
    QTest::newRow("minimal with options") << "minimal:enable_fonts" << ":0" << "" << QStringList{} << false;
}

// A box is opened only where a display can be opened (Qt would abort without
// it) and someone can see it (not the tests' offscreen platform).
void CommandLineTest::startBoxOnlyWhereSeen()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QStringList, arguments);
    QFETCH(bool, seen);
    // The three arrays share one order, so that index i means the same variable in the loops that
    // set and restore them.
    const QByteArray saved[] = {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY")};
    const char *const names[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    const QString values[] = {platform, display, wayland};
    for (int i = 0; i < 3; ++i)
        qputenv(names[i], values[i].toUtf8());
    // The result is kept and compared only after the variables are put back: a failing QCOMPARE
    // returns at once and would leave this row's values to the tests that follow.
    const bool result = startBoxCanBeSeen(arguments);
    for (int i = 0; i < 3; ++i)
        qputenv(names[i], saved[i]);
    QCOMPARE(result, seen);
}

void CommandLineTest::answersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // The out and err columns hold regular expressions, not plain text, hence the escaped dots in
    // the version row. "^$" expects no text on that stream.
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "^Bralune 1\\.0\\.0\\n$" << "^$";
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "^Utilisation : bralune.*--panels DOSSIER.*share/bralune/anims/\\n$" << "^$";
    // Without anchors the message may stand anywhere in the error stream, so text around it is
    // allowed. A refused start ends with status 2, an answered question with 0.
    QTest::newRow("unknown") << QStringList{"--inconnue"} << 2 << "^$" << "option inconnue : --inconnue";
    QTest::newRow("--panels, no such folder") << QStringList{"--panels=/nulle/part"} << 2 << "^$"
                                              << "^bralune : le dossier « /nulle/part » donné à --panels n'existe pas\n";
    // Started from a folder without anims/, and no panels installed beside the build.
    QTest::newRow("no panels anywhere") << QStringList{} << 2 << "^$"
                                        << "^bralune : les panneaux de Bralune .* ne sont ni dans « .*/anims », "
                                           "sous le dossier courant, ni dans « .*/share/bralune/anims », installé";
}

void CommandLineTest::answersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // No display at all, and a platform that would need one: opening any
    // window would fail.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the child's copy of the environment changes, so the test process keeps its own.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QTemporaryDir empty;
    QProcess program;
    program.setProcessEnvironment(env);
    // An empty working directory ensures that no anims/ is found under the current one, which the
    // last row relies on.
    program.setWorkingDirectory(empty.path());
    program.start(QStringLiteral(BRALUNE_BINARY_DIR "/bralune"), arguments);
    QVERIFY(program.waitForFinished(10000));
    // An abort would show up as a crash exit. It is checked first because the exit code means
    // something only after a normal exit.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    const QString stdOut = QString::fromUtf8(program.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(program.readAllStandardError());
    const auto matches = [](const QString &pattern, const QString &text) {
        // The dot also matches line breaks, which lets the --help pattern span several lines. The
        // search is unanchored unless the pattern itself has ^ or $.
        return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).match(text).hasMatch();
    };
    QVERIFY2(matches(out, stdOut), qPrintable(stdOut));
    QVERIFY2(matches(err, stdErr), qPrintable(stdErr));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
