// The command line: options understood, and --help, --version and a wrong
// option answered by the real program without a display.
#include "commandline.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void parsing_data();
    void parsing();
    void scenarioFile();
    void panelFolderChecked();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
};

void CommandLineTest::parsing_data()
{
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
    QTest::newRow("Qt's options pass") << QStringList{"-platform", "offscreen", "-reverse", "--panels", "x", "-session", "id", "-plugin", "p"}
                                       << false << false << "x" << "";
    QTest::newRow("--panels without folder") << QStringList{"--panels"} << false << false << ""
                                             << "l'option --panels attend un dossier";
    QTest::newRow("unknown option") << QStringList{"--plein-ecran"} << false << false << "" << "option inconnue : --plein-ecran";
    QTest::newRow("stray argument") << QStringList{"figure.png"} << false << false << "" << "argument inattendu : figure.png";
    QTest::newRow("scenario file") << QStringList{"--panels", "x", "Buri.BRALUNE"} << false << false << "x" << "";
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
    QCOMPARE(line.help, help);
    QCOMPARE(line.version, version);
    QCOMPARE(line.panels, panels);
    QCOMPARE(line.error, error);
}

// A scenario file named on the line, whatever the case of its extension, is opened at start.
void CommandLineTest::scenarioFile()
{
    QCOMPARE(parseCommandLine({"--panels", "x", "Buri.BRALUNE"}).scenario, QStringLiteral("Buri.BRALUNE"));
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
    QFile panel(root.filePath("classe/anims/controles_derive.qml"));
    QVERIFY(panel.open(QIODevice::WriteOnly));
    panel.close();
    QCOMPARE(panelFolderProblem("classe", root.path()), QString());
    QCOMPARE(panelFolderProblem(root.filePath("classe/anims"), "/"), QString());
    QCOMPARE(panelFolderProblem("absent", root.path()),
             QStringLiteral("le dossier « %1 » donné à --panels n'existe pas").arg(root.filePath("absent")));
    QCOMPARE(panelFolderProblem("vide", root.path()),
             QStringLiteral("le dossier « %1 » donné à --panels ne contient pas les panneaux de Bralune "
                            "(anims/controles.qml, anims/controles_derive.qml…)")
                 .arg(root.filePath("vide")));
}

void CommandLineTest::answersWithoutDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("--version") << "--version" << 0 << "^Bralune 1\\.0\\.0\\n$" << "^$";
    QTest::newRow("--help") << "--help" << 0 << "^Utilisation : bralune.*--panels DOSSIER.*share/bralune/anims/\\n$" << "^$";
    QTest::newRow("unknown") << "--inconnue" << 2 << "^$" << "option inconnue : --inconnue";
    QTest::newRow("--panels, no such folder") << "--panels=/nulle/part" << 2 << "^$"
                                              << "^bralune : le dossier « /nulle/part » donné à --panels n'existe pas\n";
}

void CommandLineTest::answersWithoutDisplay()
{
    QFETCH(QString, option);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // No display at all, and a platform that would need one: opening any
    // window would fail.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(BRALUNE_BINARY_DIR "/bralune"), {option});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    const QString stdOut = QString::fromUtf8(program.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(program.readAllStandardError());
    const auto matches = [](const QString &pattern, const QString &text) {
        return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).match(text).hasMatch();
    };
    QVERIFY2(matches(out, stdOut), qPrintable(stdOut));
    QVERIFY2(matches(err, stdErr), qPrintable(stdErr));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
