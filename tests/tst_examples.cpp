// Every shipped example keeps the word of its consigne. Each example is read
// from its file over the shipped panel, as a fresh window opens it, and
// launched as the drift window launches it, over a fixed list of seeds; what
// the consigne promises must hold in at least 19 launches out of 20. The
// selection window is deterministic: its examples are checked once.

#include "chaindistributions.h"
#include "decimaltext.h"
#include "driftmoments.h"
#include "fixationprobability.h"
#include "genealogy.h"
#include "generations.h"
#include "generationseries.h"
#include "heterozygosityseries.h"
#include "launchhistory.h"
#include "launchplan.h"
#include "panelscenario.h"
#include "populationsummary.h"
#include "qmlpanelhost.h"
#include "randomsource.h"
#include "scenariofile.h"
#include "selectionrun.h"
#include "sizeschedule.h"
#include "summarytable.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace {

// 40 launches, seeds 1001..1040; a promise must hold in 38 (95 %).
constexpr int kLaunches = 40;
constexpr int kFirstSeed = 1001;
constexpr int kMustHold = 38;

// Something a consigne says one launch shows.
struct Promise {
    const char *what;
    std::function<bool(const DriftTrajectories &)> holds;
};

// The scenario a fresh window runs from the example `name`: the file's
// values over the shipped panel's, then what the consigne asks the pupil to
// type (`typed`).
Scenario lesson(const char *name, const QList<QPair<QString, QString>> &typed = {})
{
    const ScenarioFileRead read = readScenarioFile(QStringLiteral(BRALUNE_SOURCE_DIR "/exemples/") + QLatin1String(name));
    if (!read.file)
        qFatal("%s: %s", name, qPrintable(read.problem));
    QmlPanelHost panel;
    panel.Movie(QStringLiteral(BRALUNE_SOURCE_DIR "/anims/") +
                (read.file->fenetre == RunModel::Drift ? QStringLiteral("controles_derive.qml")
                                                       : QStringLiteral("controles.qml")));
    for (const auto &[variable, text] : read.file->valeurs + typed)
        panel.SetVariable(variable, text);
    Scenario scenario = scenarioFromPanel(read.file->fenetre, panel);
    if (validate(scenario) != ScenarioRefusal::None)
        qFatal("%s: %s", name, refusalMessage(validate(scenario)).c_str());
    return scenario;
}

// The histories the drift window computes for the scenario with this seed.
DriftTrajectories launched(const Scenario &scenario, int64_t seed)
{
    const DriftPlan plan = launchPlanOf(scenario);
    RandomSource clock;  // never read: the seed stands in for it
    return *computeLaunch(plan, launchReadings(plan, clock, seed), launchThreads(plan.populations));
}

// Launches the scenario over the seeds and checks that each promise holds
// often enough; the counts are printed for the record.
void keeps(const char *example, const Scenario &scenario, const std::vector<Promise> &promises)
{
    std::vector<int> held(promises.size(), 0);
    for (int seed = kFirstSeed; seed < kFirstSeed + kLaunches; ++seed) {
        const DriftTrajectories launch = launched(scenario, seed);
        for (size_t i = 0; i < promises.size(); ++i)
            held[i] += promises[i].holds(launch);
    }
    for (size_t i = 0; i < promises.size(); ++i) {
        const QString line = QStringLiteral("%1 — %2 : %3/%4")
                                 .arg(QString::fromUtf8(example), QString::fromUtf8(promises[i].what))
                                 .arg(held[i])
                                 .arg(kLaunches);
        qInfo().noquote() << line;
        QVERIFY2(held[i] >= kMustHold, qPrintable(line));
    }
}

// The mean frequency of allele 1 over a launch's populations at a generation.
double meanFrequency(const DriftTrajectories &launch, int generation)
{
    const std::vector<double> p = launch.frequenciesAt(generation);
    return std::accumulate(p.begin(), p.end(), 0.0) / double(p.size());
}

int populationsAtLeast(const DriftTrajectories &launch, int generation, double frequency)
{
    const std::vector<double> p = launch.frequenciesAt(generation);
    return int(std::count_if(p.begin(), p.end(), [frequency](double x) { return x >= frequency - 1e-12; }));
}

// The summary's table for one launch of the scenario at a generation, with
// the chain and the eventual fixation the window gives it.
SummaryTable summaryOf(const Scenario &scenario, int64_t seed, int generation)
{
    const RunRecord run(scenario);
    const ChainDistributions chain = chainDistributions(run, generationsFor(scenario.nbgen));
    const LaunchHistory launch{run, launched(scenario, seed)};
    return summaryTable({launch, generation, &chain, statedFixation(run)});
}

QString calculated(const SummaryTable &table, const std::string &label)
{
    for (const SummaryRow &row : table.rows)
        if (row.label == label)
            return QString::fromStdString(row.calculated);
    return QStringLiteral("(pas de ligne « %1 »)").arg(QString::fromStdString(label));
}

// The selection window's run of a scenario.
SelectionOutcome selectionOf(const Scenario &scenario)
{
    SelectionOutcome outcome;
    if (checkSelection(scenario) != SelectionRefusal::None || computeSelection(scenario, outcome) != SelectionRefusal::None)
        qFatal("selection run refused");
    return outcome;
}

} // namespace

class ExamplesTest : public QObject {
    Q_OBJECT
private slots:
    void buri();
    void sickleCell();
    void pepperedMoth();
    void newMutation();
    void favouredAlleleLost();
    void mutationSelectionBalance();
    void addoElephants();
    void amishFounders();
    void islandsAndMainland();
    void archipelago();
    void hardyWeinbergInOneGeneration();
    void selfing();
    void matePreferences();
    void whoLeavesDescendants();
    void consignesNameWhatPupilsSee_data();
    void consignesNameWhatPupilsSee();
};

// Buri counted 30 populations fixed for one allele and 28 for the other by
// generation 19 (Buri 1956, series I): the exact chain expects 28.4 a side at
// N = 9 (22.5 at N = 11, 12.5 at N = 16).
void ExamplesTest::buri()
{
    const Scenario shipped = lesson("01-buri.bralune");
    keeps("Buri, N = 16", shipped,
          {{"un allèle disparaît dans une partie des populations",
            [](const DriftTrajectories &t) { return t.tallyAt(19).fixed + t.tallyAt(19).lost >= 1; }},
           {"moins que les 58 de Buri",
            [](const DriftTrajectories &t) { return t.tallyAt(19).fixed + t.tallyAt(19).lost < 58; }}});

    const Scenario nine = lesson("01-buri.bralune", {{"effectif", "9"}});
    // The chain's expectation, as the summary's "Calculé" column writes it.
    const SummaryTable table = summaryOf(nine, kFirstSeed, 19);
    QCOMPARE(calculated(table, "'bw75' fixé"), QStringLiteral("26,5\u00a0%"));
    QCOMPARE(calculated(table, "'bw75' perdu"), QStringLiteral("26,5\u00a0%"));
    keeps("Buri, N = 9", nine,
          {{"entre 18 et 40 populations de chaque côté", [](const DriftTrajectories &t) {
                const DriftTally tally = t.tallyAt(19);
                return tally.fixed >= 18 && tally.fixed <= 40 && tally.lost >= 18 && tally.lost <= 40;
            }}});
}

// Heterozygote advantage: A settles at t / (s + t) with s = 0.11, t = 0.80
// (Hartl and Clark, ch. 5), S at 0.121, whatever the initial frequency.
void ExamplesTest::sickleCell()
{
    Scenario scenario = lesson("02-drepanocytose.bralune");
    QCOMPARE(scenario.nbgen, 100);
    for (const double f0 : {0.99, 0.999, 0.9, 0.5, 0.1, 0.01}) {
        scenario.f0 = f0;
        const SelectionOutcome outcome = selectionOf(scenario);
        // The level the theory draws, for A.
        QVERIFY(std::abs(*equilibriumFrequency(scenario.forces, f0) - outcome.ff1) < 0.002);
        QVERIFY2(std::abs(outcome.ff2 - 0.11 / 0.91) < 0.002, qPrintable(QString::number(f0)));
        QVERIFY2(std::abs(outcome.ff2 - 0.12) <= 0.005, qPrintable(QString::number(f0)));
    }
}

// A rare dominant dark form, favoured 2 to 1: it takes the lead well within
// the 100 generations shown, so the question has its answer on the graph.
void ExamplesTest::pepperedMoth()
{
    const Scenario scenario = lesson("03-phalene.bralune");
    const SelectionOutcome outcome = selectionOf(scenario);
    const double *end = std::find_if(outcome.curve, outcome.curve + scenario.nbgen + 1, [](double p) { return p > 0.5; });
    const int generation = int(end - outcome.curve);
    qInfo() << "La phalène du bouleau — C passe 0,5 à la génération" << generation;
    QVERIFY(generation > 0 && generation <= scenario.nbgen);
    QVERIFY(outcome.curve[scenario.nbgen] > 0.9);
}

// One copy among 2N = 200 genes: lost by generation 5 in about 73 % of
// populations (a Poisson branching process, q_t = exp(q_{t-1} - 1)), fixed
// in the end with probability 1/2N (Kimura 1962).
void ExamplesTest::newMutation()
{
    const Scenario scenario = lesson("04-nouvelle-mutation.bralune");
    const SummaryTable table = summaryOf(scenario, kFirstSeed, scenario.nbgen);
    QCOMPARE(calculated(table, "'M' fixé à terme (chaîne exacte)"), QStringLiteral("0,5\u00a0%"));
    QVERIFY(std::abs(statedFixation(scenario)->probability - 0.005) < 5e-5);  // the results panel's pfixe
    keeps("Une nouvelle mutation", scenario,
          {{"la plupart des populations perdent M en 5 générations",
            [](const DriftTrajectories &t) { return 2 * t.tallyAt(5).lost > t.populations(); }}});
}

void ExamplesTest::favouredAlleleLost()
{
    const Scenario scenario = lesson("05-allele-avantageux-perdu.bralune");
    const DriftTheoryCurve theory = driftTheoryCurve(scenario, generationsFor(scenario.nbgen));
    QVERIFY(theory.curve[size_t(scenario.nbgen)] > 0.5);
    keeps("Un allèle avantageux perdu", scenario,
          {{"A perdu dans au moins 3 populations sur 10",
            [&](const DriftTrajectories &t) { return t.tallyAt(scenario.nbgen).lost >= 3; }}});
}

// A recessive harmful allele: q settles at sqrt(mu / s) = sqrt(0.001 / 0.5)
// (Hartl and Clark, ch. 5).
void ExamplesTest::mutationSelectionBalance()
{
    const Scenario scenario = lesson("06-equilibre-mutation-selection.bralune");
    const SelectionOutcome outcome = selectionOf(scenario);
    const double q = 1 - outcome.curve[scenario.nbgen];
    QVERIFY2(std::abs(q - std::sqrt(0.002)) < 0.1 * std::sqrt(0.002), qPrintable(QString::number(q)));
    QVERIFY(std::abs(q - (1 - outcome.curve[scenario.nbgen - 20])) < 0.002);  // settled
    QVERIFY(std::abs(1 - *equilibriumFrequency(scenario.forces, scenario.f0) - q) < 0.002);  // on the theory's level
}

// 500 elephants, a bottleneck of 11 at generations 5 and 6: 2pq falls by
// (1 - 1/22)^2 there (Wright 1931), 0.0946 -> 0.0862.
void ExamplesTest::addoElephants()
{
    const Scenario scenario = lesson("07-elephants-addo.bralune");
    const std::vector<int> sizes = sizeSchedule(scenario, generationsFor(scenario.nbgen));
    QCOMPARE(decimalText(harmonicMeanSize(sizes, 1, scenario.nbgen), 1), std::string("126,1"));
    keeps("Les éléphants d'Addo", scenario,
          {{"des populations perdent l'allèle pendant le goulot",
            [](const DriftTrajectories &t) { return t.tallyAt(6).lost > t.tallyAt(4).lost; }},
           {"2pq moyen plus bas après le goulot (génération 6) qu'avant (génération 4)",
            [](const DriftTrajectories &t) { return meanHeterozygosityAt(t, 6) < meanHeterozygosityAt(t, 4); }}});
}

void ExamplesTest::amishFounders()
{
    const Scenario scenario = lesson("08-fondateurs-amish.bralune");
    const std::vector<int> sizes = sizeSchedule(scenario, scenario.nbgen);
    const int reached = int(std::find(sizes.begin(), sizes.end(), scenario.effectif) - sizes.begin()) + 1;
    QCOMPARE(reached, 25);
    QVERIFY(reached <= scenario.nbgen);
    const int last = scenario.nbgen;
    keeps("Effet fondateur chez les Amish", scenario,
          {{"l'allèle disparaît dans la plupart des populations dès les fondateurs",
            [](const DriftTrajectories &t) { return 2 * t.tallyAt(1).lost > t.populations(); }},
           {"il a disparu de la plupart à la fin",
            [last](const DriftTrajectories &t) { return 2 * t.tallyAt(last).lost > t.populations(); }},
           {"au moins une population où il atteint 0,05, dix fois sa fréquence de départ",
            [last](const DriftTrajectories &t) { return populationsAtLeast(t, last, 0.05) >= 1; }}});
}

// Islands fed by a mainland at 0.5 with m = 0.1: the mean follows
// 0.5 - 0.5 x 0.9^t (Hartl and Clark, ch. 6); read in the summary's row of
// the mean frequency, whose calculated value the consigne quotes.
void ExamplesTest::islandsAndMainland()
{
    const Scenario scenario = lesson("09-iles-et-continent.bralune");
    const QString consigne = readScenarioFile(QStringLiteral(BRALUNE_SOURCE_DIR "/exemples/09-iles-et-continent.bralune"))
                                 .file->consigne;
    const std::string label = "Fréquence moyenne de l'allèle 'A'";
    for (const auto &[generation, hand] : {std::pair{5, "0,205"}, std::pair{10, "0,326"}}) {
        QCOMPARE(decimalText(0.5 - 0.5 * std::pow(0.9, generation), 3), std::string(hand));
        QCOMPARE(calculated(summaryOf(scenario, kFirstSeed, generation), label), QString::fromUtf8(hand));
        QVERIFY2(consigne.contains(QStringLiteral("%1 à la %2e").arg(QString::fromUtf8(hand)).arg(generation)),
                 qPrintable(consigne));
    }
    keeps("Îles et continent", scenario,
          {{"moyenne à 0,205 ± 0,03 à la 5e génération",
            [](const DriftTrajectories &t) { return std::abs(meanFrequency(t, 5) - 0.2048) <= 0.03; }},
           {"moyenne à 0,326 ± 0,03 à la 10e génération",
            [](const DriftTrajectories &t) { return std::abs(meanFrequency(t, 10) - 0.3257) <= 0.03; }},
           {"moyenne près du continent (0,45 ou plus) à la 50e génération",
            [](const DriftTrajectories &t) { return meanFrequency(t, 50) >= 0.45; }}});
    keeps("Îles et continent, m = 0,01", lesson("09-iles-et-continent.bralune", {{"migration", "0.01"}}),
          {{"moyenne encore loin du continent (sous 0,3) à la 50e génération",
            [](const DriftTrajectories &t) { return meanFrequency(t, 50) < 0.3; }}});
}

// Wright's island model: F_ST settles near 1/(1 + 4Nm) = 1/3 (Wright 1931).
void ExamplesTest::archipelago()
{
    const Scenario scenario = lesson("10-archipel.bralune");
    const int last = scenario.nbgen;
    const auto fst = [last](const DriftTrajectories &t) { return measuredFst(t, last).value_or(-1); };
    keeps("Un archipel", scenario,
          {{"F_ST à 1/3 ± 0,08 à la 200e génération", [&](const DriftTrajectories &t) { return std::abs(fst(t) - 1.0 / 3) <= 0.08; }}});
    keeps("Un archipel, m = 0,1", lesson("10-archipel.bralune", {{"migration", "0.1"}}),
          {{"F_ST sous 0,15", [&](const DriftTrajectories &t) { return fst(t) < 0.15; }}});
    keeps("Un archipel, m = 0", lesson("10-archipel.bralune", {{"migration", "0"}}),
          {{"F_ST au-dessus de 0,6", [&](const DriftTrajectories &t) { return fst(t) > 0.6; }}});
}

// Random union restores p², 2pq, q² in one generation from any genotypes
// of equal fitness (Hardy 1908, Weinberg 1908).
void ExamplesTest::hardyWeinbergInOneGeneration()
{
    Scenario scenario = lesson("11-hardy-weinberg-une-generation.bralune");
    for (const std::array<double, 3> start : {std::array{0.5, 0.0, 0.5}, std::array{0.7, 0.1, 0.2}, std::array{0.0, 1.0, 0.0}}) {
        scenario.genotypes0 = start;
        scenario.f0 = start[0] + start[1] / 2;
        const SelectionOutcome outcome = selectionOf(scenario);
        const std::vector<Genotypes> history = selectionGenotypeHistory(scenario, outcome.curve, scenario.nbgen);
        const double p = scenario.f0;
        QCOMPARE(history[0].f12, start[1]);
        for (int g = 1; g <= scenario.nbgen; ++g) {
            QVERIFY(std::abs(history[size_t(g)].f11 - p * p) < 1e-12);
            QVERIFY(std::abs(history[size_t(g)].f12 - 2 * p * (1 - p)) < 1e-12);
        }
    }
}

// Partial selfing at s = 0.5: F_t = s/2 (1 + F_{t-1}) rises to s / (2 - s) =
// 1/3 (Hartl and Clark, ch. 2); in 20,000 genes p moves by about 0.02.
void ExamplesTest::selfing()
{
    const Scenario scenario = lesson("12-autofecondation.bralune");
    const int last = scenario.nbgen;
    keeps("Autofécondation", scenario,
          {{"les fréquences bougent à peine (à 0,1 près de 0,5)",
            [last](const DriftTrajectories &t) {
                const std::vector<double> p = t.frequenciesAt(last);
                return std::all_of(p.begin(), p.end(), [](double x) { return std::abs(x - 0.5) <= 0.1; });
            }},
           {"F monte les premières générations", [](const DriftTrajectories &t) {
                const std::vector<double> f = measuredHeterozygosity(t).fixation;
                return f[1] < f[2] && f[2] < f[3];
            }},
           {"F à 1/3 ± 0,02 à la fin, Ho = 2pq × 2/3", [last](const DriftTrajectories &t) {
                return std::abs(measuredHeterozygosity(t).fixation[size_t(last)] - 1.0 / 3) <= 0.02;
            }},
           {"H de la dernière population sous son 2pq", [last](const DriftTrajectories &t) {
                const int i = t.populations() - 1;
                const double p = t.at(i, last);
                return t.genotypeFrequencies(i, last).f12 < 2 * p * (1 - p) - 0.1;
            }}});
}

// Inbreeding F = 0.3: heterozygotes at 2pq (1 - F) every generation (Wright
// 1922), and allele frequencies that only drift.
void ExamplesTest::matePreferences()
{
    const Scenario scenario = lesson("13-preferences-sexuelles.bralune");
    const int last = scenario.nbgen;
    keeps("Préférences sexuelles", scenario,
          {{"H de la dernière population à 2pq × 0,7 ± 0,05", [last](const DriftTrajectories &t) {
                const int i = t.populations() - 1;
                const double p = t.at(i, last);
                return std::abs(t.genotypeFrequencies(i, last).f12 - 2 * p * (1 - p) * 0.7) <= 0.05;
            }},
           {"F à 0,3 ± 0,04 à chaque génération", [last](const DriftTrajectories &t) {
                const std::vector<double> f = measuredHeterozygosity(t).fixation;
                return std::all_of(f.begin() + 1, f.begin() + last + 1, [](double x) { return std::abs(x - 0.3) <= 0.04; });
            }},
           {"fréquence moyenne à 0,5 ± 0,06", [last](const DriftTrajectories &t) {
                return std::abs(meanFrequency(t, last) - 0.5) <= 0.06;
            }}});
}

// The individuals of one population of 10: over 30 generations, the shares
// of genes not copied and of individuals without descendant average near
// what the draw gives, (1 - 1/20)^20 and (1 - 1/10)^20; with the lesson's
// seed, allele A is fixed at generation 30, all its genes from one of
// generation 0.
void ExamplesTest::whoLeavesDescendants()
{
    const Scenario scenario = lesson("14-qui-aura-des-descendants.bralune");
    QCOMPARE(scenario.seed, std::optional<int64_t>(123));
    const DriftPlan plan = launchPlanOf(scenario);
    const int last = scenario.nbgen;
    RandomSource clock;
    const auto genealogyOf = [&](int64_t seed, DriftTrajectories &launch) {
        const std::vector<uint32_t> readings = launchReadings(plan, clock, seed);
        launch = *computeLaunch(plan, readings, 1);
        return *computeGenealogy(plan, readings, launch, 0);
    };
    DriftTrajectories launch;
    const Genealogy shipped = genealogyOf(*scenario.seed, launch);
    QCOMPARE(launch.at(0, last), 1.0);
    QCOMPARE(shipped.ancestralGenesLeft(last), 1);

    int held = 0;
    for (int seed = kFirstSeed; seed < kFirstSeed + kLaunches; ++seed) {
        const Genealogy genealogy = genealogyOf(seed, launch);
        double uncopied = 0, childless = 0;
        for (int t = 0; t < last; ++t) {
            uncopied += genealogy.descent(t).uncopiedShare() / last;
            childless += genealogy.descent(t).childlessShare() / last;
        }
        held += std::abs(uncopied - std::pow(0.95, 20)) <= 0.05 && std::abs(childless - std::pow(0.9, 20)) <= 0.06;
    }
    qInfo().noquote() << QStringLiteral("Qui aura des descendants ? — parts moyennes à ± 0,05 et ± 0,06 : %1/%2")
                             .arg(held).arg(kLaunches);
    QVERIFY(held >= kMustHold);
}

void ExamplesTest::consignesNameWhatPupilsSee_data()
{
    QTest::addColumn<QString>("path");
    const QDir folder(QStringLiteral(BRALUNE_SOURCE_DIR "/exemples"));
    for (const QString &name : folder.entryList({QStringLiteral("*.bralune")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
}

// Pupils read the panels' labels, never the names the program gives their
// values: a consigne names no variable, but the French words and the
// notations the labels themselves show (f0, d0, h0, r0).
void ExamplesTest::consignesNameWhatPupilsSee()
{
    QFETCH(QString, path);
    const ScenarioFileRead read = readScenarioFile(path);
    QVERIFY2(read.file, qPrintable(read.problem));
    QStringList names;
    for (const RunModel model : {RunModel::Selection, RunModel::Drift})
        names << panelVariables(model) << panelAdditions(model);
    names << QStringList{"fst", "ne", "pfixe", "pfixeexact", "freq1", "freq2", "genfreq", "genff", "nbfixe", "nbperdu",
                         "nbpresent", "bilan", "graine", "dispa", "hw", "d", "h", "r"};
    const QStringList words{"effectif", "effectifs", "migration", "goulot", "fondateurs", "croissance", "graine",
                            "bilan", "ne", "d", "h", "r", "f0", "d0", "h0", "r0"};
    const QString &consigne = read.file->consigne;
    for (const QString &name : std::as_const(names)) {
        const QString quoted = QRegularExpression::escape(name);
        QVERIFY2(!consigne.contains(QRegularExpression(QStringLiteral("\\(\\s*%1\\s*\\)").arg(quoted))), qPrintable(name));
        if (!words.contains(name))
            QVERIFY2(!consigne.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(quoted), QRegularExpression::UseUnicodePropertiesOption)), qPrintable(name));
    }
}

QTEST_MAIN(ExamplesTest)
#include "tst_examples.moc"
