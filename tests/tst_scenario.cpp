// One validation for every way a run comes in: its order of checks and the
// French warnings the pupil reads.
#include "scenario.h"

#include <QtTest>

#include <cmath>
#include <limits>

Q_DECLARE_METATYPE(Scenario)
Q_DECLARE_METATYPE(ScenarioRefusal)

namespace {

Scenario selection(int nbgen, double f0, Forces forces)
{
    Scenario s;
    s.model = RunModel::Selection;
    s.nbgen = nbgen;
    s.f0 = f0;
    s.forces = forces;
    return s;
}

Scenario drift(int nbgen, int effectif, double f0, int populations = 1, Forces forces = {},
               std::optional<int64_t> seed = {})
{
    Scenario s;
    s.seed = seed;
    s.model = RunModel::Drift;
    s.nbgen = nbgen;
    s.effectif = effectif;
    s.f0 = f0;
    s.populations = populations;
    s.forces = forces;
    return s;
}

} // namespace

class ScenarioTest : public QObject {
    Q_OBJECT
private slots:
    void firstFaultWins_data();
    void firstFaultWins();
    void messages_data();
    void messages();
    void wholeNumbers_data();
    void wholeNumbers();
};

void ScenarioTest::firstFaultWins_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<ScenarioRefusal>("refusal");
    using R = ScenarioRefusal;
    // Selection: fitness sum, single allele, nbgen, mutation.
    QTest::newRow("selection accepted") << selection(100, 0.5, {1, 0.9, 0.8}) << R::None;
    QTest::newRow("selection, f0 outside 0..1 is not refused") << selection(100, 1.5, {}) << R::None;
    QTest::newRow("sum 0 before f0 1 and nbgen 0") << selection(0, 1, {1, -1, 0}) << R::ZeroFitnessSum;
    QTest::newRow("f0 0 before nbgen 0") << selection(0, 0, {}) << R::SingleAllele;
    QTest::newRow("nbgen 201 before mutation") << selection(201, 0.5, {1, 1, 1, 2, 0}) << R::Generations;
    QTest::newRow("selection mutation") << selection(200, 0.5, {1, 1, 1, 0, -0.1}) << R::MutationRate;
    QTest::newRow("selection negative fitness accepted") << selection(10, 0.5, {-1, 1, 1}) << R::None;
    // Drift: nbgen, N, f0, populations, fitnesses, mutation.
    QTest::newRow("drift accepted") << drift(100, 50, 0.5) << R::None;
    QTest::newRow("drift f0 0 accepted") << drift(100, 50, 0) << R::None;
    QTest::newRow("nbgen before N") << drift(0, 0, 2) << R::Generations;
    QTest::newRow("N before f0") << drift(1, 10'000'001, 2) << R::Effectif;
    QTest::newRow("f0 NaN") << drift(1, 1, nan) << R::Frequency;
    QTest::newRow("f0 before populations") << drift(1, 1, -0.1, 0) << R::Frequency;
    QTest::newRow("populations before fitnesses") << drift(1, 1, 0.5, 1001, {-1, 1, 1}) << R::Populations;
    QTest::newRow("negative fitness") << drift(1, 1, 0.5, 1, {1, -1, 1}) << R::NegativeFitness;
    QTest::newRow("all fitnesses zero") << drift(1, 1, 0.5, 1, {0, 0, 0}) << R::AllFitnessesZero;
    QTest::newRow("drift mutation") << drift(1, 1, 0.5, 1000, {1, 1, 1, 1.5, 0}) << R::MutationRate;
    QTest::newRow("mutation before seed") << drift(1, 1, 0.5, 1, {1, 1, 1, 1.5, 0}, 0) << R::MutationRate;
    QTest::newRow("seed 0 (not a whole number)") << drift(1, 1, 0.5, 1, {}, 0) << R::Seed;
    QTest::newRow("seed 1") << drift(1, 1, 0.5, 1, {}, 1) << R::None;
    QTest::newRow("seed 999 999 999") << drift(1, 1, 0.5, 1, {}, 999'999'999) << R::None;
    QTest::newRow("seed 1 000 000 000") << drift(1, 1, 0.5, 1, {}, 1'000'000'000) << R::Seed;
    Scenario seededSelection = selection(100, 0.5, {});
    seededSelection.seed = 0;
    QTest::newRow("selection reads no seed") << seededSelection << R::None;
}

void ScenarioTest::firstFaultWins()
{
    QFETCH(Scenario, scenario);
    QFETCH(ScenarioRefusal, refusal);
    QCOMPARE(validate(scenario), refusal);
}

void ScenarioTest::messages_data()
{
    // Written out here, not built the way the code builds them.
    QTest::addColumn<ScenarioRefusal>("refusal");
    QTest::addColumn<QString>("message");
    using R = ScenarioRefusal;
    QTest::newRow("none") << R::None << QString();
    QTest::newRow("zero sum") << R::ZeroFitnessSum
                              << QStringLiteral("Les 3 valeurs sélectives sont nulles !\rLa simulation n'est pas possible ...");
    QTest::newRow("all zero") << R::AllFitnessesZero
                              << QStringLiteral("Les 3 valeurs sélectives sont nulles !\rLa simulation n'est pas possible ...");
    QTest::newRow("generations") << R::Generations
                                 << QStringLiteral("Le nombre de générations doit être compris entre 1 et 200.");
    QTest::newRow("effectif") << R::Effectif
                              << QStringLiteral("L'effectif de la population doit être compris entre 1 et 10 000 000.");
    QTest::newRow("populations") << R::Populations
                                 << QStringLiteral("Le nombre de populations doit être compris entre 1 et 1000.");
    QTest::newRow("frequency") << R::Frequency
                               << QStringLiteral("La fréquence initiale de l'allèle doit être comprise entre 0 et 1.");
    QTest::newRow("negative") << R::NegativeFitness << QStringLiteral("Une valeur sélective ne peut pas être négative.");
    QTest::newRow("mutation") << R::MutationRate << QStringLiteral("Un taux de mutation doit être compris entre 0 et 1.");
    QTest::newRow("seed") << R::Seed
                          << QStringLiteral("La graine doit être un nombre entier compris entre 1 et 999 999 999.");
}

void ScenarioTest::messages()
{
    QFETCH(ScenarioRefusal, refusal);
    QFETCH(QString, message);
    QCOMPARE(QString::fromStdString(refusalMessage(refusal)), message);
}

void ScenarioTest::wholeNumbers_data()
{
    QTest::addColumn<long long>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0LL << "0";
    QTest::newRow("200") << 200LL << "200";
    QTest::newRow("1000 stays whole") << 1000LL << "1000";
    QTest::newRow("9999") << 9999LL << "9999";
    QTest::newRow("10 000") << 10'000LL << "10 000";
    QTest::newRow("100 000") << 100'000LL << "100 000";
    QTest::newRow("10 000 000") << 10'000'000LL << "10 000 000";
    QTest::newRow("-123 456") << -123'456LL << "-123 456";
}

void ScenarioTest::wholeNumbers()
{
    QFETCH(long long, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(frenchWholeNumber(value)), text);
}

QTEST_APPLESS_MAIN(ScenarioTest)
#include "tst_scenario.moc"
