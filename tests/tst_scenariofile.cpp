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
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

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
    QTest::newRow("empty") << QByteArray() << "ce n'est pas un document JSON correct (erreur ligne 1, colonne 1).";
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
    QTest::newRow("consigne a number") << driftFile("", R"(, "consigne": 3)")
                                       << "\"consigne\" doit être un texte entre guillemets.";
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
                                                    << "L'effectif de la population doit être compris entre 1 et 10 000 000.";
    QTest::newRow("Latin-1, not UTF-8") << driftFile("\"nomall1\": \"\xe9\"")
                                        << "le fichier n'est pas un texte UTF-8 (enregistrez-le en UTF-8 depuis l'éditeur).";
    QTest::newRow("N refused") << driftFile(R"("effectif": "0")")
                               << "L'effectif de la population doit être compris entre 1 et 10 000 000.";
    QTest::newRow("f0 with a comma") << driftFile(R"("f0": "0,5")") << "'0,5' is not a valid floating point value";
    QTest::newRow("seed out of range") << driftFile(R"("graine": "1000000000")")
                                       << "La graine doit être un nombre entier compris entre 1 et 999 999 999.";
    QTest::newRow("populations refused with the panel's N") << driftFile(R"("nbpop": "1001")")
                                                            << "Le nombre de populations doit être compris entre 1 et 1000.";
    const QString sizesNotWhole = "la liste « effectifs » ne doit contenir que des nombres entiers (par exemple [1000, 11, 11, 500]).";
    QTest::newRow("a decimal size in the list") << driftFile(R"("effectifs": [100, 12.5])") << sizesNotWhole;
    QTest::newRow("a text in the list") << driftFile(R"("effectifs": [100, "11"])") << sizesNotWhole;
    QTest::newRow("a list of lists") << driftFile(R"("effectifs": [[100]])") << sizesNotWhole;
    QTest::newRow("a size of 0 in the list") << driftFile(R"("effectifs": [100, 0])")
                                             << "La liste des effectifs doit contenir des nombres entiers compris entre 1 "
                                                "et 10 000 000.";
    QTest::newRow("a word in the sizes' text") << driftFile(R"("effectifs": "100 onze")")
                                               << "La liste des effectifs (« effectifs ») doit être une suite de nombres "
                                                  "entiers séparés par des espaces ou des points-virgules, par exemple "
                                                  "« 1000 11 11 500 » ; « onze » n'en est pas un.";
    QTest::newRow("migration refused") << driftFile(R"("migration": "-0.1")")
                                       << "Le taux de migration doit être compris entre 0 et 1.";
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
    QTest::addColumn<QString>("effectif");
    QTest::newRow("unknown keys ignored") << driftFile(R"("effectif": "20", "migration": "0.1")",
                                                       R"(, "auteur": {"nom": "X"}, "affichage": {"couleur": 3})")
                                          << "20";
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + driftFile(R"("effectif": "30")") << "30";
    QTest::newRow("numbers without quotes") << driftFile(R"("effectif": 40, "f0": 0.25)") << "40";
    QTest::newRow("no valeurs: the panel's own") << driftFile("") << "50";
    QTest::newRow("sizes as a list") << driftFile(R"("effectif": "60", "effectifs": [1000, 11, 11, 500])") << "60";
}

void ScenarioFileTest::acceptedVariants()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, effectif);
    Windows w;
    QTemporaryDir folder;
    QVERIFY(w.session.open(w.drift, write(folder, "bon.bralune", bytes)));
    QCOMPARE(w.dialogs.warnings, QStringList());
    QCOMPARE(w.driftControls.values.value("effectif"), effectif);
    if (bytes.contains("\"effectifs\""))
        QCOMPARE(w.driftControls.values.value("effectifs"), QStringLiteral("1000 11 11 500"));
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
    // A new showing of the window starts its panels afresh: the consigne goes.
    emit w.drift.activated();
    QVERIFY(consigne->isHidden());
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
