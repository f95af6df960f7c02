// Scenario files: what is refused and why, what an opened file does to a
// window, saving then opening, files dropped on a window, and the shipped examples.
#include "consigneview.h"
#include "graphexport.h"
#include "memorypanel.h"
#include "recordingdialogs.h"
#include "panelscenario.h"
#include "qmlpanelhost.h"
#include "scenariofile.h"
#include "scenariosession.h"
#include "uderive.h"
#include "uprincipale.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Both windows on in-memory panels holding the shipped panels' defaults,
// past their deferred reset, with one scenario session.
struct Windows {
    RecordingDialogs dialogs;
    int tag = 1;
    RandomSource random;
    MemoryPanel selectionControls, selectionResults, driftControls, driftResults;
    TFormPrincipale selection{WindowContext{&tag, nullptr, &dialogs}};
    TFormDerive drift{WindowContext{&tag, nullptr, &dialogs}, random};
    ScenarioSession session{&dialogs, nullptr, &tag};

    Windows()
    {
        selection.attachPanels(&selectionControls, &selectionResults);
        drift.attachPanels(&driftControls, &driftResults);
        for (SimulationWindow *window : {static_cast<SimulationWindow *>(&selection), static_cast<SimulationWindow *>(&drift)}) {
            window->setDefaults();
            window->store.emptyMemory();
            window->store.raz = false;
        }
        selectionControls.values = {{"nomall1", "A"}, {"nomall2", "a"}, {"nbgen", "100"}, {"f0", "0.5"},
                                    {"w11", "1"},     {"w12", "1"},     {"w22", "0.8"},   {"mu12", "0"},
                                    {"mu21", "0"}};
        driftControls.values = {{"nomall1", "A"}, {"nomall2", "a"}, {"nbgen", "100"}, {"effectif", "50"},
                                {"f0", "0.5"},    {"nbpop", "1"},   {"w11", "1"},     {"w12", "1"},
                                {"w22", "1"},     {"mu12", "0"},    {"mu21", "0"},    {"graine", ""}};
        session.attach(selection, RunModel::Selection);
        session.attach(drift, RunModel::Drift);
    }
    // The display options of a window, in menu order, and its theory item.
    static QList<bool> options(const SimulationWindow &w)
    {
        return {w.Graphiquesurfondblanc1->isChecked(), w.raitpais1->isChecked(), w.Plusieurscourbes1->isChecked(),
                w.Courbethorique1->isChecked()};
    }
};

QString write(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    return path;
}

QByteArray driftFile(const QByteArray &valeurs, const QByteArray &more = {})
{
    return R"({"format": "bralune-scenario", "version": 1, "titre": "Essai", "consigne": "Observez.",
               "fenetre": "derive", "valeurs": {)" + valeurs + "}" + more + "}";
}

} // namespace

class ScenarioFileTest : public QObject {
    Q_OBJECT
private slots:
    void refusedFilesChangeNothing_data();
    void refusedFilesChangeNothing();
    void qtRefusesDeepNestingToo();
    void acceptedVariants_data();
    void acceptedVariants();
    void openFillsShowsAndLaunches();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void aLessonOpensAlone();
    void aLessonOpensOnFreshResults();
    void aLessonOpenedDuringALaunch();
    void valuesLeftOutTakeTheDefaults_data();
    void valuesLeftOutTakeTheDefaults();
    void lessonDefaultsAreTheShippedPanels();
    void consigneShownAgain();
    void refusedBeforeSwitching();
    void savingAsksForTheLesson();
    void consigneIsPlainText();
    void savedThenOpenedGivesTheSame();
    void fileForTheOtherWindowSwitchesFirst();
    void droppedFileIsOpened();
    void fileNamedAtStart();
    void everyExampleRuns();
    void examplesFitTheShippedPanels();
    void panelWithoutTheFieldRefuses();
    void lessonDoesNotInheritTypedAdditions();
    void seededExampleGivesTheKnownCsv();
};

void ScenarioFileTest::refusedFilesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");
    QTest::newRow("empty") << QByteArray() << "le fichier est vide.";
    QTest::newRow("blanks and a byte-order mark only") << QByteArray("\xEF\xBB\xBF \n\t\r\n") << "le fichier est vide.";
    const QString notText = "ce n'est pas un scénario de Bralune : le fichier n'est pas un texte (une image ou un autre "
                            "document renommé ?).";
    QTest::newRow("a picture renamed") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20) << notText;
    QTest::newRow("NUL bytes in UTF-8") << driftFile(QByteArray("\"nomall1\": \"A\0\"", 15)) << notText;
    QTest::newRow("UTF-16 text") << QByteArray("\xFF\xFE{\0}\0", 6)
                                 << "le fichier n'est pas un texte UTF-8 (enregistrez-le en UTF-8 depuis l'éditeur).";
    QTest::newRow("not JSON") << QByteArray("{\n\"format\": \"bralune-scenario\",\n  version: 1}")
                              << "ce n'est pas un document JSON correct (erreur ligne 3, colonne 3).";
    QTest::newRow("a comma too many") << QByteArray("{\"format\": \"bralune-scenario\",}")
                                      << "ce n'est pas un document JSON correct (erreur ligne 1, colonne 31).";
    QTest::newRow("an array") << QByteArray("[1, 2]") << "le document doit être un objet JSON, entre accolades { }.";
    QTest::newRow("no format") << QByteArray(R"({"version": 1, "fenetre": "derive"})")
                               << "ce n'est pas un scénario de Bralune (il y manque \"format\": \"bralune-scenario\").";
    QTest::newRow("another format") << QByteArray(R"({"format": "autre", "version": 1, "fenetre": "derive"})")
                                    << "ce n'est pas un scénario de Bralune (il y manque \"format\": \"bralune-scenario\").";
    QTest::newRow("newer version") << QByteArray(R"({"format": "bralune-scenario", "version": 2, "fenetre": "derive"})")
                                   << "il a été écrit pour une version plus récente de Bralune (version 2 du format ; "
                                      "ce programme lit la version 1).";
    QTest::newRow("version as text") << QByteArray(R"({"format": "bralune-scenario", "version": "1", "fenetre": "derive"})")
                                     << "sa version (\"version\") doit être un nombre entier, 1 pour ce programme.";
    QTest::newRow("version 1.5") << QByteArray(R"({"format": "bralune-scenario", "version": 1.5, "fenetre": "derive"})")
                                 << "sa version (\"version\") doit être un nombre entier, 1 pour ce programme.";
    QTest::newRow("unknown window") << QByteArray(R"({"format": "bralune-scenario", "version": 1, "fenetre": "migration"})")
                                    << "la fenêtre (\"fenetre\") doit être \"derive\" ou \"selection\".";
    QTest::newRow("consigne a number")
        << QByteArray(R"({"format": "bralune-scenario", "version": 1, "fenetre": "derive", "consigne": 3})")
        << "\"consigne\" doit être un texte entre guillemets.";
    QTest::newRow("a key twice") << driftFile(R"("f0": "0.5", "f0": "0.7")")
                                 << "la clé « f0 » y est donnée deux fois ; gardez-en une seule.";
    QTest::newRow("a key twice, once behind a byte-order mark") << driftFile(R"("f0": "0.5", "\ufefff0": "7")")
                                                                << "la clé « f0 » y est donnée deux fois ; gardez-en une seule.";
    QTest::newRow("a top-level key twice") << driftFile("", R"(, "lancer": false, "lancer": true)")
                                           << "la clé « lancer » y est donnée deux fois ; gardez-en une seule.";
    const QString driftVariables = (panelVariables(RunModel::Drift) + panelAdditions(RunModel::Drift)).join(", ");
    QTest::newRow("a misspelt variable") << driftFile(R"("efectif": "11")")
                                         << "« efectif » n'est pas une variable de la fenêtre « Dérive génétique » ; "
                                            "ses variables sont : " + driftVariables + ".";
    QTest::newRow("a variable of the other window") << driftFile(R"("d0": "0.2")")
                                                    << "« d0 » n'est pas une variable de la fenêtre « Dérive génétique » ; "
                                                       "ses variables sont : " + driftVariables + ".";
    QTest::newRow("a 100,000-character key") << driftFile("\"" + QByteArray(100000, 'k') + "\": \"1\"")
                                             << "« " + QString(39, 'k') + "… » n'est pas une variable de la fenêtre "
                                                "« Dérive génétique » ; ses variables sont : " + driftVariables + ".";
    QTest::newRow("N negative") << driftFile(R"("effectif": "-5")")
                                << "L'effectif de la population doit être compris entre 1 et 10 000 000. "
                                   "Dans le scénario, « effectif » vaut « -5 ».";
    QTest::newRow("f0 nan") << driftFile(R"("f0": "nan")")
                            << "« f0 » vaut « nan » : ce n'est pas un nombre que le panneau accepte (un nombre comme « 0.5 »).";
    QTest::newRow("NaN") << driftFile(R"("w22": "NaN")")
                         << "« w22 » vaut « NaN » : ce n'est pas un nombre que le panneau accepte (un nombre comme « 1 »).";
    QTest::newRow("Infinity") << driftFile(R"("migration": "Infinity")")
                              << "« migration » vaut « Infinity » : ce n'est pas un nombre que le panneau accepte.";
    QTest::newRow("1e400 as text") << driftFile(R"("mu12": "1e400")")
                                   << "« mu12 » vaut « 1e400 » : ce n'est pas un nombre que le panneau accepte (un nombre comme « 0 »).";
    QTest::newRow("an exponent in a whole number") << driftFile(R"("effectif": "1e+06")")
                                                   << "« effectif » vaut « 1e+06 » : ce n'est pas un nombre que le panneau "
                                                      "accepte (un nombre comme « 50 »).";
    QTest::newRow("a long text quoted short") << driftFile("\"nbgen\": \"" + QByteArray(100000, '9') + "x\"")
                                              << "« nbgen » vaut « " + QString(39, '9') + "… » : ce n'est pas un nombre "
                                                 "que le panneau accepte (un nombre comme « 100 »).";
    const QString unreadable = " : une valeur sans guillemets n'est ni un nombre lisible ni true ou false ; un texte "
                               "s'écrit entre guillemets).";
    QTest::newRow("1e400 without quotes") << driftFile(R"("f0": 1e400)")
                                          << "ce n'est pas un document JSON correct (erreur ligne 2, colonne 59" + unreadable;
    QTest::newRow("NaN without quotes") << driftFile(R"("f0": NaN)")
                                        << "ce n'est pas un document JSON correct (erreur ligne 2, colonne 54" + unreadable;
    QTest::newRow("a word without quotes") << driftFile(R"("nomall1": allele)")
                                           << "ce n'est pas un document JSON correct (erreur ligne 2, colonne 59" + unreadable;
    QTest::newRow("valeurs a list") << QByteArray(R"({"format": "bralune-scenario", "version": 1, "fenetre": "derive", "valeurs": []})")
                                    << "\"valeurs\" doit être un objet { \"nom\": \"valeur\", … }.";
    QTest::newRow("a value true") << driftFile(R"("effectif": true)")
                                  << "la valeur de « effectif » doit être un texte, comme dans le panneau (par exemple \"16\").";
    QTest::newRow("an option as text") << driftFile("", R"(, "affichage": {"trait_epais": "oui"})")
                                       << "l'option d'affichage « trait_epais » doit valoir true ou false.";
    QTest::newRow("lancer as text") << driftFile("", R"(, "lancer": "oui")") << "\"lancer\" doit valoir true ou false.";
    QTest::newRow("over 1 MB") << driftFile("", ", \"extra\": \"" + QByteArray(1024 * 1024, 'x') + "\"")
                               << "le fichier dépasse 1 Mo ; un scénario n'en fait que quelques centaines d'octets.";
    QTest::newRow("deep nesting") << driftFile("", ", \"extra\": " + QByteArray(17, '[') + QByteArray(17, ']'))
                                  << "le document est trop profondément imbriqué (plus de 16 niveaux).";
    QTest::newRow("brackets in a text do not nest") << driftFile(R"("effectif": "0")", ", \"extra\": \"" + QByteArray(40, '[') + "\"")
                                                    << "L'effectif de la population doit être compris entre 1 et 10 000 000. "
                                                       "Dans le scénario, « effectif » vaut « 0 ».";
    QTest::newRow("Latin-1, not UTF-8") << driftFile("\"nomall1\": \"\xe9\"")
                                        << "le fichier n'est pas un texte UTF-8 (enregistrez-le en UTF-8 depuis l'éditeur).";
    QTest::newRow("N refused") << driftFile(R"("effectif": "0")")
                               << "L'effectif de la population doit être compris entre 1 et 10 000 000. "
                                  "Dans le scénario, « effectif » vaut « 0 ».";
    QTest::newRow("seed out of range") << driftFile(R"("graine": 1000000000)")
                                       << "La graine doit être un nombre entier compris entre 1 et 999 999 999. "
                                          "Dans le scénario, « graine » vaut « 1000000000 ».";
    QTest::newRow("populations refused with the default N") << driftFile(R"("nbpop": "1001")")
                                                            << "Le nombre de populations doit être compris entre 1 et 1000. "
                                                               "Dans le scénario, « nbpop » vaut « 1001 ».";
    QTest::newRow("fitnesses refused, named") << driftFile(R"("w11": "-1", "w12": "1")")
                                              << "Une valeur sélective ne peut pas être négative. Dans le scénario, "
                                                 "« w11 » vaut « -1 », « w12 » vaut « 1 ».";
    const QString sizesNotWhole = "la liste « effectifs » ne doit contenir que des nombres entiers (par exemple [1000, 11, 11, 500]).";
    QTest::newRow("a decimal size in the list") << driftFile(R"("effectifs": [100, 12.5])") << sizesNotWhole;
    QTest::newRow("a text in the list") << driftFile(R"("effectifs": [100, "11"])") << sizesNotWhole;
    QTest::newRow("a list of lists") << driftFile(R"("effectifs": [[100]])") << sizesNotWhole;
    QTest::newRow("a size of 0 in the list") << driftFile(R"("effectifs": [100, 0])")
                                             << "La liste des effectifs doit contenir des nombres entiers compris entre 1 "
                                                "et 10 000 000. Dans le scénario, « effectifs » vaut « 100 0 ».";
    QTest::newRow("a word in the sizes' text") << driftFile(R"("effectifs": "100 onze")")
                                               << "La liste des effectifs (« effectifs ») doit être une suite de nombres "
                                                  "entiers séparés par des espaces ou des points-virgules, par exemple "
                                                  "« 1000 11 11 500 » ; « onze » n'en est pas un.";
    QTest::newRow("migration refused") << driftFile(R"("migration": "-0.1")")
                                       << "Le taux de migration doit être compris entre 0 et 1. Dans le scénario, "
                                          "« migration » vaut « -0.1 ».";
}

// One message naming the file and the problem; the panel, the options, the
// store and the consigne stay as they were.
void ScenarioFileTest::refusedFilesChangeNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    Windows w;
    w.drift.Courbethorique1->setChecked(true);
    const QHash<QString, QString> panel = w.driftControls.values;
    const QList<bool> options = Windows::options(w.drift);
    QTemporaryDir folder;
    const QString path = write(folder, "mauvais.bralune", bytes);

    QVERIFY(!w.session.open(w.drift, path));
    QCOMPARE(w.dialogs.warnings, QStringList{scenarioRefusedMessage(path, problem)});
    QVERIFY(w.dialogs.warnings.constFirst().startsWith(QStringLiteral("Le scénario « %1 » n'a pas pu être ouvert : ")
                                                           .arg(QDir::toNativeSeparators(path))));
    // Short enough for a box at 1024 × 768, whatever the file holds.
    QVERIFY(w.dialogs.warnings.constFirst().size() < 700);
    QCOMPARE(w.driftControls.values, panel);
    QCOMPARE(Windows::options(w.drift), options);
    QCOMPARE(w.tag, 1);
    QVERIFY(!w.drift.store.holdsCurve(1));
    QVERIFY(w.session.consigneOf(w.drift)->isHidden());
}

// Qt's own parser stops far deeper than our limit: our check is what answers.
void ScenarioFileTest::qtRefusesDeepNestingToo()
{
    const QByteArray deep = QByteArray(5000, '[') + QByteArray(5000, ']');
    QJsonParseError error;
    QJsonDocument::fromJson(deep, &error);
    QCOMPARE(error.error, QJsonParseError::DeepNesting);
    QCOMPARE(parseScenarioFile(deep).problem, QStringLiteral("le document est trop profondément imbriqué (plus de 16 niveaux)."));
}

void ScenarioFileTest::acceptedVariants_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");  // "name=text" in the panel after opening
    QTest::newRow("unknown keys ignored") << driftFile(R"("effectif": "20", "migration": "0.1")",
                                                       R"(, "auteur": {"nom": "X"}, "affichage": {"couleur": 3})")
                                          << QStringList{"effectif=20"};
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + driftFile(R"("effectif": "30")") << QStringList{"effectif=30"};
    QTest::newRow("numbers without quotes") << driftFile(R"("effectif": 40, "f0": 0.25, "mu12": 0.00001)")
                                            << QStringList{"effectif=40", "f0=0.25", "mu12=0.00001"};
    QTest::newRow("whole numbers as typed") << driftFile(R"("effectif": 1000000, "graine": 100000000, "nbgen": 1.5e2)")
                                            << QStringList{"effectif=1000000", "graine=100000000", "nbgen=150"};
    QTest::newRow("no valeurs: the defaults") << driftFile("") << QStringList{"effectif=50", "f0=0.5", "graine="};
    QTest::newRow("sizes as a list") << driftFile(R"("effectif": "60", "effectifs": [1000, 11, 11, 500])")
                                     << QStringList{"effectif=60", "effectifs=1000 11 11 500"};
    QTest::newRow("decimal commas") << driftFile(R"("f0": "0,3", "w22": " 0,9", "mu12": "1,5e-3", "nomall1": "A,1")")
                                    << QStringList{"f0=0.3", "w22= 0.9", "mu12=1.5e-3", "nomall1=A,1"};
    QTest::newRow("a byte-order mark before a key") << driftFile(R"("\ufeffeffectif": "25")") << QStringList{"effectif=25"};
}

void ScenarioFileTest::acceptedVariants()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    Windows w;
    QTemporaryDir folder;
    const bool opened = w.session.open(w.drift, write(folder, "bon.bralune", bytes));
    QCOMPARE(w.dialogs.warnings, QStringList());
    QVERIFY(opened);
    for (const QString &pair : expected)
        QCOMPARE(pair.section('=', 0, 0) + '=' + w.driftControls.values.value(pair.section('=', 0, 0)), pair);
}

void ScenarioFileTest::openFillsShowsAndLaunches()
{
    Windows w;
    QTemporaryDir folder;
    const QString path = write(folder, "buri.bralune",
                               driftFile(R"("effectif": "16", "nbgen": "19", "nbpop": "7", "graine": "4821")",
                                         R"(, "affichage": {"trait_epais": false, "courbe_theorique": true}, "lancer": true)"));
    QVERIFY(w.session.open(w.drift, path));
    QCOMPARE(w.driftControls.values.value("effectif"), QStringLiteral("16"));
    QCOMPARE(w.driftControls.values.value("f0"), QStringLiteral("0.5"));  // left out: the panel's own
    QCOMPARE(Windows::options(w.drift), (QList<bool>{true, false, true, true}));
    QCOMPARE(w.drift.nbpop, 7);
    QCOMPARE(w.driftResults.values.value("graine"), QStringLiteral("4821"));
    QVERIFY(w.drift.store.holdsCurve(7));
    ConsigneView *consigne = w.session.consigneOf(w.drift);
    QVERIFY(!consigne->isHidden());
    QCOMPARE(consigne->titre(), QStringLiteral("Essai"));
    QCOMPARE(consigne->consigne(), QStringLiteral("Observez."));
    QCOMPARE(consigne->findChild<QPlainTextEdit *>()->accessibleName(), QStringLiteral("Consigne : Essai"));
    // A new showing of the window keeps the lesson: its values, not those typed since, and its consigne.
    w.driftControls.values["effectif"] = QStringLiteral("99");
    emit w.drift.activated();
    QCOMPARE(w.driftControls.values.value("effectif"), QStringLiteral("16"));
    QVERIFY(!consigne->isHidden());
}

// What is not a regular file is refused before it is opened: a pipe would
// block the program in open() for ever.
void ScenarioFileTest::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem");
    const QString notRegular = "ce n'est pas un fichier ordinaire (un tube, un périphérique…) ; un scénario est un fichier texte.";
    QTest::newRow("a named pipe") << "fifo" << notRegular;
    QTest::newRow("a device") << "device" << notRegular;
    QTest::newRow("a symbolic-link loop") << "loop" << "c'est un lien symbolique qui boucle sur lui-même (trop de liens à suivre).";
    QTest::newRow("a link to nothing") << "dangling" << "c'est un lien symbolique vers un fichier qui n'existe pas (%1/ailleurs.bralune).";
    QTest::newRow("a folder") << "folder" << "c'est un dossier, pas un fichier.";
    QTest::newRow("a Latin-1 name") << "latin1"
                                    << "son nom n'est pas écrit en UTF-8 (les caractères « \uFFFD » n'ont pas pu être lus) ; "
                                       "renommez le fichier, par exemple sans accents, puis ouvrez-le à nouveau.";
    QTest::newRow("nothing there") << "missing" << "le fichier n'existe pas.";
}

void ScenarioFileTest::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    QTemporaryDir folder;
    QString path = folder.filePath("x.bralune");
    const QByteArray local = QFile::encodeName(path);
    if (kind == "fifo")
        QCOMPARE(mkfifo(local.constData(), 0600), 0);
    else if (kind == "device")
        path = "/dev/zero";
    else if (kind == "loop")
        QCOMPARE(symlink(local.constData(), local.constData()), 0);
    else if (kind == "dangling")
        QVERIFY(QFile::link(folder.filePath("ailleurs.bralune"), path));
    else if (kind == "folder")
        QVERIFY(QDir(folder.path()).mkdir("x.bralune"));
    else if (kind == "latin1") {
        // "été.bralune" in Latin-1: the name Qt gives for it cannot be opened.
        const QByteArray name = QFile::encodeName(folder.path()) + "/\xe9t\xe9.bralune";
        QFile file;
        FILE *raw = fopen(name.constData(), "w");
        QVERIFY(raw);
        fclose(raw);
        path = QFile::decodeName(name);
    }
    problem = problem.arg(QDir::toNativeSeparators(folder.path()));
    const ScenarioFileRead read = readScenarioFile(path);
    QVERIFY(!read.file);
    QCOMPARE(read.problem, problem);
}

// A lesson after another: none of the first one's curves, results, seed,
// names or additions stay; what the second leaves out takes the shipped
// panel's default, and its frame is drawn for its generations.
void ScenarioFileTest::aLessonOpensAlone()
{
    Windows w;
    QTemporaryDir folder;
    const QString first = write(folder, "premiere.bralune",
                                driftFile(R"("nomall1": "X", "nomall2": "Y", "effectif": "20", "nbpop": "4",
                                             "graine": "777", "migration": "0.1", "nbgen": "50")",
                                          R"(, "lancer": true)"));
    QVERIFY(w.session.open(w.drift, first));
    QVERIFY(w.drift.store.holdsCurve(4));
    QCOMPARE(w.driftResults.values.value("graine"), QStringLiteral("777"));
    QVERIFY(!w.driftResults.values.value("bilan").isEmpty());
    w.driftControls.values.insert("effectif", "99");  // typed by a pupil since
    const QString second = write(folder, "seconde.bralune", driftFile(R"("f0": "0.3", "nbgen": "30")"));
    QVERIFY(w.session.open(w.drift, second));
    QCOMPARE(w.dialogs.warnings, QStringList());
    for (int row = 1; row < CurveStore::kRows; ++row)
        QVERIFY(!w.drift.store.holdsCurve(row));
    QVERIFY(!w.drift.runs().newest());
    QVERIFY(!w.drift.lastLaunch());
    for (const char *result : {"graine", "bilan", "ff11", "freq1", "dispa"})
        QVERIFY2(w.driftResults.values.value(result).isEmpty(), result);
    const QHash<QString, QString> expected{{"nomall1", "A"}, {"nomall2", "a"}, {"effectif", "50"}, {"nbpop", "1"},
                                           {"graine", ""},   {"migration", ""}, {"f0", "0.3"},   {"nbgen", "30"}};
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(it.key() + '=' + w.driftControls.values.value(it.key()), it.key() + '=' + it.value());
    QCOMPARE(w.drift.nbgen, 30);
    QCOMPARE(w.drift.nomall1, QStringLiteral("A"));
    QCOMPARE(w.driftResults.values.value("nom11"), QStringLiteral("A//A :"));
    // No seed: two launches draw two histories.
    w.drift.Construirelacourbe1Click();
    w.drift.Construirelacourbe1Click();
    QVERIFY(!std::equal(std::begin(w.drift.store.courbes[1]), std::end(w.drift.store.courbes[1]), std::begin(w.drift.store.courbes[2])));
}

// In the real window, the results panel holds nothing of the lesson before.
void ScenarioFileTest::aLessonOpensOnFreshResults()
{
    RecordingDialogs dialogs;
    int tag = 2;
    RandomSource random;
    TFormDerive drift{WindowContext{&tag, nullptr, &dialogs}, random};
    ScenarioSession session{&dialogs, nullptr, &tag};
    session.attach(drift, RunModel::Drift);
    drift.repertoire = QStringLiteral(BRALUNE_SOURCE_DIR);
    drift.show();
    drift.FormActivate();
    QTRY_VERIFY(!drift.store.raz);
    QVERIFY(session.open(drift, QStringLiteral(BRALUNE_SOURCE_DIR "/exemples/01-buri.bralune")));
    QTRY_VERIFY(drift.store.holdsCurve(1));
    for (const char *result : {"fi11", "ff11", "bilan", "genff"})
        QVERIFY2(!drift.FlashBG->GetVariable(result).isEmpty(), result);
    QTemporaryDir folder;
    QVERIFY(session.open(drift, write(folder, "suite.bralune", driftFile(R"("effectif": "30", "nbgen": "40")"))));
    for (const char *result : {"fi11", "ff11", "bilan", "genff", "pfixe", "freq1", "nbfixe"})
        QVERIFY2(drift.FlashBG->GetVariable(result).isEmpty(), result);
    QCOMPARE(drift.FlashBG->GetVariable("nom11"), QStringLiteral("A//A :"));
    QCOMPARE(drift.FlashBut->GetVariable("nbpop"), QStringLiteral("1"));
    QVERIFY(!drift.store.holdsCurve(1));
    QCOMPARE(dialogs.warnings, QStringList());
    QCOMPARE(dialogs.errors, QStringList());
}

// A lesson opened while a launch computes: the launch is cancelled, and the
// lesson opens on an empty graph, not under the run of before.
void ScenarioFileTest::aLessonOpenedDuringALaunch()
{
    Windows w;
    w.driftControls.values.insert("effectif", "10000");
    w.driftControls.values.insert("nbpop", "1000");
    QTemporaryDir folder;
    const QString path = write(folder, "pendant.bralune", driftFile(R"("effectif": "12", "nbgen": "25")"));
    bool duringLaunch = false;
    QTimer::singleShot(50, &w.drift, [&] {
        duringLaunch = w.drift.busy();
        w.session.open(w.drift, path);
    });
    w.drift.Construirelacourbe1Click();
    QVERIFY(duringLaunch);
    QTRY_COMPARE(w.driftControls.values.value("effectif"), QStringLiteral("12"));
    QVERIFY(!w.drift.busy());
    for (int row = 1; row < CurveStore::kRows; ++row)
        QVERIFY(!w.drift.store.holdsCurve(row));
    QVERIFY(!w.drift.lastLaunch());
    QCOMPARE(w.drift.nbgen, 25);
    QCOMPARE(w.dialogs.warnings, QStringList());
}

// A lesson that leaves out a value the window needs opens with the shipped
// default, and its consigne says so.
void ScenarioFileTest::valuesLeftOutTakeTheDefaults_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QByteArray>("valeurs");
    QTest::addColumn<QString>("note");
    // Named by the panel's labels, with a decimal comma.
    const QString taken = QStringLiteral("Valeurs que ce scénario ne donne pas, prises par défaut\u00a0: ");
    const QString size = QStringLiteral("«\u00a0Effectif de la population\u00a0N\u00a0» 50");
    const QString f0 = QStringLiteral("«\u00a0Fréquence initiale de l'allèle\u00a01\u00a0» 0,5");
    const QString nbgen = QStringLiteral("«\u00a0Générations affichées\u00a0» 100");
    QTest::newRow("drift without N") << "derive" << QByteArray(R"("f0": "0.2", "nbgen": "20")") << taken + size + ".";
    QTest::newRow("drift without any") << "derive" << QByteArray()
                                       << taken + size + "\u00a0; " + f0 + "\u00a0; " + nbgen + ".";
    QTest::newRow("drift with all") << "derive" << QByteArray(R"("effectif": "9", "f0": "0.2", "nbgen": "20")") << "";
    QTest::newRow("selection without nbgen") << "selection" << QByteArray(R"("f0": "0.2")") << taken + nbgen + ".";
    QTest::newRow("selection without f0") << "selection" << QByteArray(R"("nbgen": "20")") << taken + f0 + ".";
    QTest::newRow("selection with genotypes for f0") << "selection"
                                                     << QByteArray(R"("d0": "0.5", "h0": "0", "r0": "0.5", "nbgen": "10")")
                                                     << "";
}

void ScenarioFileTest::valuesLeftOutTakeTheDefaults()
{
    QFETCH(QString, window);
    QFETCH(QByteArray, valeurs);
    QFETCH(QString, note);
    Windows w;
    w.driftControls.values.insert("effectif", "77");
    w.selectionControls.values.insert("nbgen", "12");
    SimulationWindow &target = window == "derive" ? static_cast<SimulationWindow &>(w.drift) : w.selection;
    QTemporaryDir folder;
    const QByteArray bytes = R"({"format": "bralune-scenario", "version": 1, "fenetre": ")" + window.toUtf8()
                             + R"(", "valeurs": {)" + valeurs + "}}";
    QVERIFY(w.session.open(target, write(folder, "lecon.bralune", bytes)));
    QCOMPARE(w.dialogs.warnings, QStringList());
    const ConsigneView *consigne = w.session.consigneOf(target);
    QCOMPARE(consigne->note(), note);
    QCOMPARE(consigne->isHidden(), note.isEmpty());
    // In the scrolling text, so that a small quadrant (1024 x 768 at 200 %) never cuts it.
    // (toPlainText gives no-break spaces as plain ones.)
    QCOMPARE(consigne->findChild<QPlainTextEdit *>()->toPlainText(), QString(note).replace(QChar(0xa0), QLatin1Char(' ')));
    if (!valeurs.contains("effectif"))
        QCOMPARE(w.driftControls.values.value("effectif"), window == "derive" ? QStringLiteral("50") : QStringLiteral("77"));
    if (!valeurs.contains("nbgen"))
        QCOMPARE(target.controlPanel().GetVariable("nbgen"), QStringLiteral("100"));
}

// The defaults a lesson gives are those the shipped panels start with.
void ScenarioFileTest::lessonDefaultsAreTheShippedPanels()
{
    for (const RunModel model : {RunModel::Selection, RunModel::Drift}) {
        QmlPanelHost panel;
        panel.Movie(QStringLiteral(BRALUNE_SOURCE_DIR) + (model == RunModel::Drift ? "/anims/controles_derive.qml"
                                                                                    : "/anims/controles.qml"));
        for (const QString &name : panelVariables(model) + panelAdditions(model)) {
            QVERIFY2(panel.HasVariable(name), qPrintable(name));
            QCOMPARE(name + '=' + lessonDefault(model, name), name + '=' + panel.GetVariable(name));
        }
    }
}

// "Masquer la consigne" is undone by "Afficher la consigne", offered while a lesson is open.
void ScenarioFileTest::consigneShownAgain()
{
    Windows w;
    QAction *show = w.drift.findChild<QAction *>("Afficherlaconsigne1");
    QVERIFY(show);
    QVERIFY(w.drift.Affichage1->actions().contains(show));
    QVERIFY(!show->isEnabled());
    QTemporaryDir folder;
    QVERIFY(w.session.open(w.drift, write(folder, "lecon.bralune", driftFile(R"("effectif": "10")"))));
    ConsigneView *consigne = w.session.consigneOf(w.drift);
    QVERIFY(!consigne->isHidden());
    consigne->findChild<QPushButton *>("masquerConsigne")->click();
    QVERIFY(consigne->isHidden());
    QVERIFY(show->isEnabled());
    show->trigger();
    QVERIFY(!consigne->isHidden());
    QCOMPARE(consigne->consigne(), QStringLiteral("Observez."));
    // Still the window's lesson after it is shown again, however many times.
    for (int shown = 0; shown < 3; ++shown) {
        consigne->findChild<QPushButton *>("masquerConsigne")->click();
        emit w.selection.activated();
        emit w.drift.activated();
        QVERIFY(!consigne->isHidden());
        QVERIFY(show->isEnabled());
    }
    QVERIFY(w.session.consigneOf(w.selection)->isHidden());
}

// A file for the other window whose values would be refused is refused
// where it was opened: no switch, nothing changed; at start, the first
// window says it.
void ScenarioFileTest::refusedBeforeSwitching()
{
    QTemporaryDir folder;
    const QString path = write(folder, "faux.bralune", driftFile(R"("effectif": "-5")"));
    const QString problem = scenarioRefusedMessage(path, "L'effectif de la population doit être compris entre 1 et "
                                                         "10 000 000. Dans le scénario, « effectif » vaut « -5 ».");
    {
        Windows w;
        const QHash<QString, QString> panel = w.driftControls.values;
        QVERIFY(!w.session.open(w.selection, path));
        QCOMPARE(w.tag, 1);
        QCOMPARE(w.dialogs.warnings, QStringList{problem});
        emit w.drift.activated();
        QTest::qWait(10);
        QCOMPARE(w.driftControls.values, panel);
    }
    {
        Windows w;
        w.session.openAtStart(path);
        QCOMPARE(w.tag, 1);
        emit w.selection.activated();
        QTRY_COMPARE(w.dialogs.warnings, QStringList{problem});
    }
    {
        // The drift window, shown before, has an older panel without the bottleneck.
        Windows w;
        w.driftControls.missing = {QStringLiteral("goulot")};
        const QString older = write(folder, "goulot.bralune", driftFile(R"("goulot": "11")"));
        QVERIFY(!w.session.open(w.selection, older));
        QCOMPARE(w.tag, 1);
        QCOMPARE(w.dialogs.warnings.size(), 1);
        QVERIFY(w.dialogs.warnings.constFirst().contains("n'a pas de champ pour « goulot »"));
    }
}

// "Enregistrer le scénario…" asks first for the title, the consigne and the
// launch, given those of the lesson open (none for a new one), then the file.
void ScenarioFileTest::savingAsksForTheLesson()
{
    Windows w;
    QTemporaryDir folder;
    QAction *save = w.drift.findChild<QAction *>("Enregistrerlescenario1");
    w.dialogs.cancelLesson = true;
    save->trigger();
    QCOMPARE(w.dialogs.lessonsShown.size(), 1);
    QCOMPARE(w.dialogs.lessonsShown[0].titre, QString());
    QCOMPARE(w.dialogs.lessonsShown[0].consigne, QString());
    QVERIFY(!w.dialogs.lessonsShown[0].lancer);
    QVERIFY(w.dialogs.saveTitles.isEmpty());  // cancelled: no file asked for

    QVERIFY(w.session.open(w.drift, write(folder, "lecon.bralune", driftFile(R"("effectif": "12")", R"(, "lancer": true)"))));
    w.dialogs.cancelLesson = false;
    w.dialogs.lessonAnswer = LessonDescription{"Ma leçon", "Ligne 1\nLigne 2 « x »", false};
    w.dialogs.saveAnswer = folder.filePath("mienne.bralune");
    save->trigger();
    QCOMPARE(w.dialogs.lessonsShown.size(), 2);
    QCOMPARE(w.dialogs.lessonsShown[1].titre, QStringLiteral("Essai"));
    QCOMPARE(w.dialogs.lessonsShown[1].consigne, QStringLiteral("Observez."));
    QVERIFY(w.dialogs.lessonsShown[1].lancer);
    QCOMPARE(w.dialogs.saveTitles, QStringList{"Enregistrer le scénario"});
    const ScenarioFileRead read = readScenarioFile(folder.filePath("mienne.bralune"));
    QVERIFY2(read.file, qPrintable(read.problem));
    QCOMPARE(read.file->titre, QStringLiteral("Ma leçon"));
    QCOMPARE(read.file->consigne, QStringLiteral("Ligne 1\nLigne 2 « x »"));
    QVERIFY(!read.file->lancer);
    QCOMPARE(read.file->value("effectif"), std::optional<QString>("12"));
    // The window's lesson is the one saved: shown, and proposed at the next save.
    QCOMPARE(w.session.consigneOf(w.drift)->titre(), QStringLiteral("Ma leçon"));
    QCOMPARE(w.session.current(w.drift).consigne, QStringLiteral("Ligne 1\nLigne 2 « x »"));
}

void ScenarioFileTest::consigneIsPlainText()
{
    Windows w;
    QTemporaryDir folder;
    const QString text = QStringLiteral("<b>Gras ?</b> & <a href='x'>lien</a>");
    ScenarioFile file;
    file.titre = QStringLiteral("<i>Titre</i>");
    file.consigne = text;
    QVERIFY(w.session.open(w.drift, write(folder, "balises.bralune", scenarioFileText(file))));
    const ConsigneView *consigne = w.session.consigneOf(w.drift);
    QCOMPARE(consigne->consigne(), text);
    QCOMPARE(consigne->findChild<QLabel *>()->textFormat(), Qt::PlainText);
    QCOMPARE(consigne->findChild<QLabel *>()->text(), QStringLiteral("<i>Titre</i>"));
}

// Panel values, display options and seed come back as they were saved.
void ScenarioFileTest::savedThenOpenedGivesTheSame()
{
    Windows w;
    // A panel of before the optional additions: the file and the panel round-trip as they did.
    w.driftControls.missing = panelAdditions(RunModel::Drift);
    w.driftControls.values.insert("effectif", "16");
    w.driftControls.values.insert("nbpop", "107");
    w.driftControls.values.insert("graine", "4821");
    w.driftControls.values.insert("nomall1", "bw\"75\" é");
    w.drift.Graphiquesurfondblanc1->setChecked(false);
    w.drift.Courbethorique1->setChecked(true);
    const QHash<QString, QString> saved = w.driftControls.values;
    const QList<bool> options = Windows::options(w.drift);
    QTemporaryDir folder;
    const QString path = folder.filePath("seance.bralune");
    QVERIFY(w.session.saveTo(w.drift, path));

    const ScenarioFileRead read = readScenarioFile(path);
    QVERIFY2(read.file, qPrintable(read.problem));
    QCOMPARE(read.file->titre, QStringLiteral("seance"));
    QCOMPARE(read.file->value("graine"), std::optional<QString>(QStringLiteral("4821")));

    w.driftControls.values = {{"effectif", "9"}, {"graine", ""}, {"nbpop", "3"}};
    w.drift.Graphiquesurfondblanc1->setChecked(true);
    w.drift.Courbethorique1->setChecked(false);
    w.drift.raitpais1->setChecked(false);
    QVERIFY(w.session.open(w.drift, path));
    QCOMPARE(w.driftControls.values, saved);
    QCOMPARE(Windows::options(w.drift), options);
    QCOMPARE(w.dialogs.warnings, QStringList());
}

// A file for the drift window opened from the selection window shows the
// drift window, then fills it once its panels are loaded.
void ScenarioFileTest::fileForTheOtherWindowSwitchesFirst()
{
    Windows w;
    QTemporaryDir folder;
    const QString path = write(folder, "derive.bralune", driftFile(R"("effectif": "12")"));
    QVERIFY(w.session.open(w.selection, path));
    QCOMPARE(w.tag, 2);
    QCOMPARE(w.driftControls.values.value("effectif"), QStringLiteral("50"));
    emit w.drift.activated();
    QTRY_COMPARE(w.driftControls.values.value("effectif"), QStringLiteral("12"));
    QVERIFY(!w.session.consigneOf(w.drift)->isHidden());
    QCOMPARE(w.dialogs.warnings, QStringList());
}

void ScenarioFileTest::droppedFileIsOpened()
{
    Windows w;
    QTemporaryDir folder;
    const QString path = write(folder, "depose.bralune", driftFile(R"("effectif": "33")"));
    const QString other = write(folder, "image.png", "png");
    for (const QString &file : {other, path}) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w.drift, &enter);
        QCOMPARE(enter.isAccepted(), file == path);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w.drift, &drop);
    }
    QTRY_COMPARE(w.driftControls.values.value("effectif"), QStringLiteral("33"));
}

// The command line's file names the first window shown and fills it; a
// refused one is told in the first window that appears.
void ScenarioFileTest::fileNamedAtStart()
{
    QTemporaryDir folder;
    {
        Windows w;
        w.session.openAtStart(write(folder, "depart.bralune", driftFile(R"("effectif": "21")")));
        QCOMPARE(w.tag, 2);
        emit w.drift.activated();
        QTRY_COMPARE(w.driftControls.values.value("effectif"), QStringLiteral("21"));
    }
    {
        Windows w;
        const QString path = write(folder, "faux.bralune", "{");
        w.session.openAtStart(path);
        QCOMPARE(w.tag, 1);
        emit w.selection.activated();
        QTRY_COMPARE(w.dialogs.warnings.size(), 1);
        QVERIFY(w.dialogs.warnings.constFirst().startsWith(scenarioRefusedMessage(path, QString())));
    }
}

// Every shipped example reads, validates and runs in its window, and says
// in two to four sentences what to observe.
void ScenarioFileTest::everyExampleRuns()
{
    Windows w;
    w.drift.repertoire = w.selection.repertoire = QStringLiteral(BRALUNE_SOURCE_DIR);
    const QList<QPair<QString, QString>> examples = w.session.examples(w.drift);
    QVERIFY(examples.size() >= 6);
    QStringList titles;
    for (const auto &[title, path] : examples) {
        titles << title;
        const ScenarioFileRead read = readScenarioFile(path);
        QVERIFY2(read.file, qPrintable(path + QLatin1String(": ") + read.problem));
        ScenarioFile file = *read.file;
        const qsizetype sentences = file.consigne.count(QRegularExpression(QStringLiteral("[.?!](\\s|$)")));
        QVERIFY2(sentences >= 2 && sentences <= 4, qPrintable(path));
        file.lancer = true;
        Windows fresh;
        SimulationWindow &window = file.fenetre == RunModel::Drift ? static_cast<SimulationWindow &>(fresh.drift)
                                                                   : static_cast<SimulationWindow &>(fresh.selection);
        QTemporaryDir folder;
        QVERIFY(fresh.session.open(window, write(folder, "exemple.bralune", scenarioFileText(file))));
        QCOMPARE(fresh.dialogs.warnings, QStringList());
        QCOMPARE(fresh.dialogs.errors, QStringList());
        QVERIFY2(window.store.holdsCurve(1), qPrintable(path));
        if (file.titre == QStringLiteral("Drépanocytose et paludisme")) {
            // Heterozygote advantage: A settles at t / (s + t) with s = 0.11, t = 0.80
            // (Hartl and Clark, Principles of Population Genetics, ch. 5): 0.879.
            QVERIFY(std::abs(fresh.selectionResults.values.value("ff1").toDouble() - 0.8 / 0.91) < 0.005);
        }
        if (file.titre == QStringLiteral("Hardy–Weinberg en une génération")) {
            // Homozygotes only at generation 0, Hardy–Weinberg's 2pq = 0.5 from generation 1 on.
            QCOMPARE(fresh.selectionResults.values.value("fi12"), QStringLiteral("0"));
            QCOMPARE(fresh.selectionResults.values.value("ff12"), QStringLiteral("0.5"));
            QVERIFY(window.Genotypes1->isChecked());
        }
        if (file.titre == QStringLiteral("Équilibre mutation–sélection")) {
            // Recessive harmful allele: q ≈ sqrt(mu / s) = sqrt(0.001 / 0.5) (Hartl and Clark, ch. 5), within 10 %.
            const double q = fresh.selectionResults.values.value("ff2").toDouble();
            QVERIFY2(std::abs(q - std::sqrt(0.002)) < 0.1 * std::sqrt(0.002), qPrintable(QString::number(q)));
        }
    }
    for (const char *title : {"L'expérience de Buri (1956)", "Drépanocytose et paludisme", "La phalène du bouleau",
                              "Une nouvelle mutation", "Un allèle avantageux perdu", "Équilibre mutation–sélection",
                              "Les éléphants d'Addo", "Effet fondateur chez les Amish", "Îles et continent",
                              "Un archipel"})
        QVERIFY2(titles.contains(QString::fromUtf8(title)), title);
}

// Every value an example gives has its field in the shipped panel of its
// window: one without would be dropped, and the lesson's run lost. A seed
// makes every launch the same: an example that asks for several launches,
// or speaks of what each one shows, has none.
void ScenarioFileTest::examplesFitTheShippedPanels()
{
    QmlPanelHost selection, drift;
    selection.Movie(QStringLiteral(BRALUNE_SOURCE_DIR "/anims/controles.qml"));
    drift.Movie(QStringLiteral(BRALUNE_SOURCE_DIR "/anims/controles_derive.qml"));
    const QFileInfoList examples =
        QDir(QStringLiteral(BRALUNE_SOURCE_DIR "/exemples")).entryInfoList({QStringLiteral("*.bralune")});
    QVERIFY(examples.size() >= 13);
    for (const QFileInfo &example : examples) {
        const ScenarioFileRead read = readScenarioFile(example.filePath());
        QVERIFY2(read.file, qPrintable(example.fileName()));
        const QmlPanelHost &panel = read.file->fenetre == RunModel::Drift ? drift : selection;
        for (const auto &[name, text] : read.file->valeurs)
            QVERIFY2(panel.HasVariable(name), qPrintable(example.fileName() + QStringLiteral(": ") + name));
        const QString consigne = read.file->consigne.toLower();
        if (consigne.contains(QStringLiteral("plusieurs fois")) || consigne.contains(QStringLiteral("chaque lancement")))
            QVERIFY2(read.file->value(QStringLiteral("graine")).value_or(QString()).trimmed().isEmpty(),
                     qPrintable(example.fileName()));
    }
}

// A teacher's older panel without the bottleneck's fields: the file is
// refused, naming them, and nothing changes.
void ScenarioFileTest::panelWithoutTheFieldRefuses()
{
    Windows w;
    w.driftControls.missing = {QStringLiteral("goulot"), QStringLiteral("dureegoulot")};
    const QHash<QString, QString> panel = w.driftControls.values;
    QTemporaryDir folder;
    const QString path = write(folder, "addo.bralune", driftFile(R"("goulot": "11", "debutgoulot": "5", "dureegoulot": "2")"));
    QVERIFY(!w.session.open(w.drift, path));
    QCOMPARE(w.dialogs.warnings,
             QStringList{scenarioRefusedMessage(path, QStringLiteral("le panneau de réglages de cette fenêtre n'a pas de "
                                                                     "champ pour « goulot », « dureegoulot » (panneau plus "
                                                                     "ancien ou modifié) ; la simulation ne serait pas "
                                                                     "celle du scénario."))});
    QCOMPARE(w.driftControls.values, panel);
    QVERIFY(!w.drift.store.holdsCurve(1));
}

// A pupil typed a migration and a selfing rate; a lesson that gives neither
// opens with them at their defaults, and the launch has none.
void ScenarioFileTest::lessonDoesNotInheritTypedAdditions()
{
    Windows w;
    w.driftControls.values.insert("migration", "0.2");
    w.driftControls.values.insert("autof", "0.5");
    w.driftControls.values.insert("consang", "0");
    QTemporaryDir folder;
    const QString path = write(folder, "lecon.bralune", driftFile(R"("nbpop": "5")"));
    QVERIFY(w.session.open(w.drift, path));
    QCOMPARE(w.dialogs.warnings, QStringList());
    QCOMPARE(w.driftControls.values.value("migration"), QString());
    QCOMPARE(w.driftControls.values.value("autof"), QStringLiteral("0"));
    QCOMPARE(w.driftControls.values.value("consang"), QStringLiteral("0"));
}

// The Buri example with seed 4821 exports the very CSV that the models alone
// wrote on Linux and, cross-built for Windows, under Wine (both sha256 e9beb91e…),
// whatever the kernel: a change of the seed's mixing or of the draws shows here.
void ScenarioFileTest::seededExampleGivesTheKnownCsv()
{
    Windows w;
    const ScenarioFileRead read = readScenarioFile(QStringLiteral(BRALUNE_SOURCE_DIR "/exemples/01-buri.bralune"));
    QVERIFY(read.file);
    ScenarioFile file = *read.file;
    file.valeurs.append({QStringLiteral("graine"), QStringLiteral("4821")});
    QTemporaryDir folder;
    QVERIFY(w.session.open(w.drift, write(folder, "buri-4821.bralune", scenarioFileText(file))));
    const QString csv = folder.filePath("buri.csv");
    QVERIFY(w.drift.graphExport().exportCurvesTo(csv));
    QFile exported(csv);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QCOMPARE(QCryptographicHash::hash(exported.readAll(), QCryptographicHash::Sha256).toHex(),
             QByteArray("e9beb91e5b6b1027bc0df4b0475ea8b122c053568aa465cf08bcba1b2fcc6925"));
}

QTEST_MAIN(ScenarioFileTest)
#include "tst_scenariofile.moc"
