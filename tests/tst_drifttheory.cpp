// The theory of drift among populations that exchange genes and change size:
// the mainland curve, the moments of the frequencies (variance, F_ST,
// heterozygosity), and the exact chain following a size schedule, each
// against a computation of its own.
#include "chaindistributions.h"
#include "driftmoments.h"
#include "driftpopulations.h"
#include "driftrun.h"
#include "fixationprobability.h"
#include "launchtheory.h"
#include "migration.h"
#include "randomsource.h"
#include "sizeschedule.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// A neutral drift scenario of N = effectif from f0.
Scenario driftScenario(int effectif, double f0, int populations = 1)
{
    // Fields not set here keep Scenario's own defaults. Callers add a bottleneck, founders,
    // migration, inbreeding or forces on the returned copy.
    Scenario s;
    s.model = RunModel::Drift;
    s.effectif = effectif;
    s.f0 = f0;
    s.populations = populations;
    return s;
}

// The true binomial probabilities of 0..n successes at chance p, from C(n, k)
// built by its recurrence.
std::vector<long double> binomial(int n, long double p)
{
    // Counts run from 0 to n inclusive, hence n + 1 entries.
    std::vector<long double> row(size_t(n) + 1);
    long double choose = 1;
    for (int k = 0; k <= n; ++k) {
        // pow(x, 0) is 1 even for x = 0, so p = 0 puts the whole mass on k = 0 and p = 1 puts it
        // on k = n, with no special case.
        row[size_t(k)] = choose * std::pow(p, k) * std::pow(1 - p, n - k);
        // Multiplying before dividing gives C(n, k + 1) without an intermediate fraction. For n =
        // 4 it runs 1, 4, 6, 4, 1, and the factor n - k makes it 0 after the last entry.
        choose = choose * (n - k) / (k + 1);
    }
    return row;
}

// E p_1, E p_1² and E p_1 p_2 of two populations found by enumerating every
// pair of counts generation after generation: migration towards their mean
// (or a mainland), then a true binomial draw of each.
DriftMoments enumeratedMoments(double f0, const std::vector<int> &sizes, double m, std::optional<double> source)
{
    // Joint distribution of (p_1, p_2).
    std::map<std::pair<long double, long double>, long double> joint{{{f0, f0}, 1}};
    // Each size is one generation, shared by both populations. The work per generation is the
    // number of pairs before times the number after, (2N + 1)² pairs for size N (49 for N = 3), so
    // the sizes must stay tiny.
    for (const int size : sizes) {
        const int genes = 2 * size;
        std::map<std::pair<long double, long double>, long double> next;
        for (const auto &[ps, chance] : joint) {
            // The pool is read from the pair before either population is drawn. In the island case
            // it includes the population itself: with m = 0.25, p_1 keeps a weight of 0.875 and
            // p_2 gets 0.125.
            const long double pool = source ? *source : (ps.first + ps.second) / 2;
            const auto r1 = binomial(genes, (1 - m) * ps.first + m * pool);
            const auto r2 = binomial(genes, (1 - m) * ps.second + m * pool);
            // Given the pair, the two draws are independent, so their chances multiply; any
            // correlation comes through the shared pool. Within a generation the same count over
            // the same genes gives an identical key, so outcomes reached from different parents
            // add up in one entry.
            for (int a = 0; a <= genes; ++a)
                for (int b = 0; b <= genes; ++b)
                    next[{(long double)a / genes, (long double)b / genes}] += chance * r1[size_t(a)] * r2[size_t(b)];
        }
        joint = std::move(next);
    }
    long double mean = 0, square = 0, cross = 0;
    for (const auto &[ps, chance] : joint) {
        mean += chance * ps.first;
        square += chance * ps.first * ps.first;
        cross += chance * ps.first * ps.second;
    }
    // Both populations have the same start and the same sizes, so the moments of p_1 also hold for
    // p_2.
    return {double(mean), double(square), double(cross)};
}

// The program's chance of drawing a gene of allele 1 from a frequency
// computed with extended intermediates: stored as a double, then
// ceil(p 2^32) / 2^32.
long double drawChance(long double p)
{
    // The cast to double comes first because it can change which step of the grid is reached. For
    // p = 0.3, p 2^32 = 1288490188.8 goes up to 1288490189; 0, 0.5 and 1 stay exact. The rounding
    // up adds less than 2^-32, about 2.3e-10.
    return std::ceil((long double)(double)p * 4294967296.0L) / 4294967296.0L;
}

// The chain stepped apart from the chain's code: a distribution over 0..2N_t
// moved by rows of the program's chance after the mainland's migration.
std::vector<std::vector<long double>> steppedChain(double f0, const std::vector<int> &sizes, double m, double source)
{
    // Entry t holds the distribution after generation t + 1. The starting point is not stored, so
    // callers read generation t at index t - 1.
    std::vector<std::vector<long double>> chain;
    std::vector<long double> d;
    for (size_t t = 0; t < sizes.size(); ++t) {
        const int genes = 2 * sizes[t];
        if (t == 0) {
            // The first generation comes from the single known frequency f0, which need not be a
            // multiple of 1/2N, so one row is the whole distribution.
            d = binomial(genes, drawChance((1 - m) * (long double)f0 + m * source));
        } else {
            // The previous gene count is taken from the length of d and not from the current size,
            // which is what lets the size change between generations.
            const int before = int(d.size()) - 1;
            std::vector<long double> next(size_t(genes) + 1, 0);
            // Total probability: the row of each earlier count i is weighted by the chance of
            // having been at i. The rows have the new generation's length, whatever the old one
            // was.
            for (int i = 0; i <= before; ++i) {
                const long double p = (long double)i / before;
                const auto row = binomial(genes, drawChance((1 - m) * p + m * source));
                for (int j = 0; j <= genes; ++j)
                    next[size_t(j)] += d[size_t(i)] * row[size_t(j)];
            }
            d = std::move(next);
        }
        // This copies d, which the next generation still needs as its starting distribution.
        chain.push_back(d);
    }
    return chain;
}

// A neutral launch of the program's engine from a seed.
DriftTrajectories launchOf(int populations, int generations, int effectif, double f0, double m,
                           std::optional<double> source, const std::vector<int> &sizes, int64_t seed)
{
    // Callers pass an empty sizes for a constant effectif. Otherwise sizes gives one size per
    // generation, as sizeSchedule builds it.
    DriftPlan plan{populations, generations, effectif, f0, Forces{}};
    plan.migration = m;
    plan.psource = source;
    plan.sizes = sizes;
    RandomSource unused;
    // The result is dereferenced at once, so the plan must be one for which computeLaunch gives a
    // result.
    return *computeLaunch(plan, launchReadings(plan, unused, seed), 2);
}

// Mean and standard error of values.
std::pair<double, double> meanAndError(const std::vector<double> &values)
{
    // Needs at least two values: a single one gives 0/0, and a NaN error makes the callers'
    // comparisons fail.
    double sum = 0, squares = 0;
    for (double v : values)
        sum += v;
    const double mean = sum / double(values.size());
    for (double v : values)
        squares += (v - mean) * (v - mean);
    // Sample variance over n - 1, divided by n for the variance of the mean. For {1, 3}: mean 2,
    // squares 2, then sqrt(2 / 1 / 2) = 1.
    return {mean, std::sqrt(squares / double(values.size() - 1) / double(values.size()))};
}

} // namespace

// Qt Test runs the private slots as tests. A slot named after a test with _data fills the table
// first, and the test then runs once per row, reading its columns through QFETCH by the same names
// and types. The tests share no state, and the simulated ones pass fixed seeds, so a measured
// value does not vary by chance from run to run.
class DriftTheoryTest : public QObject {
    Q_OBJECT
private slots:
    void mainlandCurveByHand_data();
    void mainlandCurveByHand();
    void momentsWithoutMigrationFollowTheSchedule_data();
    void momentsWithoutMigrationFollowTheSchedule();
    void momentsAgainstEnumeration_data();
    void momentsAgainstEnumeration();
    void islandEquilibrium();
    void islandFstOfSimulatedLaunches();
    void heterozygosityThroughABottleneck();
    void mainlandMeanOfSimulatedPopulations();
    void scheduledChainAgainstSteppedChain_data();
    void scheduledChainAgainstSteppedChain();
    void chainOnlyWhereItHolds_data();
    void chainOnlyWhereItHolds();
    void theoryCurveWithoutNewVariablesUnchanged_data();
    void theoryCurveWithoutNewVariablesUnchanged();
    void theoryCurveUnderMigrationAndSchedule();
    void inbredBandOfSimulatedPopulations();
    void fullInbreedingCurveByHand();
    void launchTheoryStopsWhenTold();
};

// The expected values follow source + (f0 - source)(1 - m)^t. For t = 5: 0.5 - 0.5 × 0.59049 =
// 0.204755, written 0.2048, and the tolerance 5e-5 is half a unit of that fourth decimal.
void DriftTheoryTest::mainlandCurveByHand_data()
{
    QTest::addColumn<double>("m");
    QTest::addColumn<double>("f0");
    QTest::addColumn<double>("source");
    QTest::addColumn<int>("t");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("tolerance");
    // Rounded by hand to four decimals.
    QTest::newRow("t = 5") << 0.1 << 0.0 << 0.5 << 5 << 0.2048 << 5e-5;
    QTest::newRow("t = 10") << 0.1 << 0.0 << 0.5 << 10 << 0.3257 << 5e-5;
    QTest::newRow("from above") << 0.2 << 0.9 << 0.1 << 3 << 0.1 + 0.8 * 0.512 << 1e-15;
    // With m = 1 one step lands on the source, and with m = 0 in the next row fifty steps leave f0
    // alone. Both are required to the last bit, hence the zero tolerances.
    QTest::newRow("all migrants") << 1.0 << 0.3 << 0.8 << 1 << 0.8 << 0.0;
    QTest::newRow("no migration") << 0.0 << 0.3 << 0.8 << 50 << 0.3 << 0.0;
}

void DriftTheoryTest::mainlandCurveByHand()
{
    QFETCH(double, m);
    QFETCH(double, f0);
    QFETCH(double, source);
    QFETCH(int, t);
    QFETCH(double, expected);
    QFETCH(double, tolerance);
    const std::vector<double> curve = mainlandCurve(Forces{}, f0, m, source, t);
    // The curve includes generation 0, so t generations give t + 1 values and the last one is
    // generation t.
    QCOMPARE(int(curve.size()), t + 1);
    QCOMPARE(curve.front(), f0);
    // Seventeen digits are printed so that a miss near the 1e-15 tolerance shows in the message.
    QVERIFY2(std::abs(curve.back() - expected) <= tolerance, qPrintable(QString::number(curve.back(), 'g', 17)));
}

void DriftTheoryTest::momentsWithoutMigrationFollowTheSchedule_data()
{
    QTest::addColumn<double>("f0");
    QTest::addColumn<QList<int>>("sizes");
    // The parentheses make forty generations of 25 individuals; braces would make a list of the
    // two numbers 40 and 25.
    QTest::newRow("constant N") << 0.3 << QList<int>(40, 25);
    QTest::newRow("bottleneck of 4") << 0.5 << QList<int>{1000, 1000, 4, 1000, 1000, 1000};
    QTest::newRow("founders growing") << 0.07 << QList<int>{5, 8, 12, 18, 27, 40, 60};
    // With two genes the factor 1 - 1/2N is 1/2, so heterozygosity halves each generation: from
    // 0.5 to 0.25, 0.125 and 0.0625.
    QTest::newRow("one individual") << 0.5 << QList<int>{1, 1, 1};
}

void DriftTheoryTest::momentsWithoutMigrationFollowTheSchedule()
{
    QFETCH(double, f0);
    QFETCH(QList<int>, sizes);
    const std::vector<int> schedule(sizes.begin(), sizes.end());
    // Several populations without migration are independent: E p_i p_j = (E p)².
    const std::vector<DriftMoments> moments = driftMoments({f0, schedule, 0, std::nullopt, 7});
    QCOMPARE(moments.size(), schedule.size() + 1);
    const double h0 = 2 * f0 * (1 - f0);
    // moments[t] is the state after t generations, with the start at 0, so the loop runs up to and
    // including the schedule's length.
    for (int t = 0; t <= int(schedule.size()); ++t) {
        const DriftMoments &at = moments[size_t(t)];
        QVERIFY(std::abs(at.mean - f0) < 1e-15);
        QVERIFY(std::abs(populationVariance(at) - scheduledDriftVariance(f0, schedule, t)) < 1e-14);
        QVERIFY(std::abs(expectedMeanHeterozygosity(at) - scheduledHeterozygosity(h0, schedule, t)) < 1e-14);
        QVERIFY(std::abs(at.cross - f0 * f0) < 1e-15);
        // The constant-N formula takes a single size, so it is compared just for schedules whose
        // entries all equal the first. Reading front() needs a schedule that is not empty.
        const bool constant = std::count(schedule.begin(), schedule.end(), schedule.front()) == qsizetype(schedule.size());
        if (t > 0 && constant)  // Wright's constant-N decay
            QVERIFY(std::abs(std::pow(driftStandardDeviation(f0, schedule.front(), t), 2)
                             - scheduledDriftVariance(f0, schedule, t)) < 1e-14);
    }
    // The product by hand for the bottleneck: (1 - 1/2000)^5 (1 - 1/8).
    if (schedule.size() == 6 && schedule[2] == 4)
        QVERIFY(std::abs(scheduledHeterozygosity(1, schedule, 6) - std::pow(1 - 1 / 2000.0, 5) * 0.875) < 1e-15);
}

void DriftTheoryTest::momentsAgainstEnumeration_data()
{
    QTest::addColumn<double>("f0");
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<double>("m");
    QTest::addColumn<double>("source");  // negative: the island model
    QTest::newRow("islands") << 0.3 << QList<int>{2, 2, 2} << 0.25 << -1.0;
    QTest::newRow("islands, changing sizes") << 0.5 << QList<int>{3, 1, 2, 2} << 0.4 << -1.0;
    QTest::newRow("islands, all migrants") << 0.2 << QList<int>{2, 1} << 1.0 << -1.0;
    QTest::newRow("mainland") << 0.1 << QList<int>{2, 2, 2} << 0.3 << 0.8;
    // A source of 0 is a real mainland lacking allele 1, not the absence of one; the test turns a
    // value below 0 into no source.
    QTest::newRow("mainland, changing sizes") << 0.6 << QList<int>{1, 3, 2} << 0.05 << 0.0;
}

void DriftTheoryTest::momentsAgainstEnumeration()
{
    QFETCH(double, f0);
    QFETCH(QList<int>, sizes);
    QFETCH(double, m);
    QFETCH(double, source);
    const std::vector<int> schedule(sizes.begin(), sizes.end());
    const std::optional<double> mainland = source >= 0 ? std::optional(source) : std::nullopt;
    const DriftMoments expected = enumeratedMoments(f0, schedule, m, mainland);
    // The count of 2 must match the pair that enumeratedMoments follows, because in the island
    // model the pool depends on the number of populations.
    const DriftMoments got = driftMoments({f0, schedule, m, mainland, 2}).back();
    QVERIFY2(std::abs(got.mean - expected.mean) < 1e-14, qPrintable(QString::number(got.mean - expected.mean)));
    QVERIFY2(std::abs(got.square - expected.square) < 1e-14, qPrintable(QString::number(got.square - expected.square)));
    QVERIFY2(std::abs(got.cross - expected.cross) < 1e-14, qPrintable(QString::number(got.cross - expected.cross)));
    // F_ST of two populations as measured: ((p1 - p2)/2)² over p̄(1 - p̄),
    // expectations taken apart.
    const double among = (expected.square - expected.cross) / 2;
    // With p̄ = (p1 + p2)/2, E p̄² is (square + cross)/2, so this is E p̄ - E p̄². For mean 0.5,
    // square 0.3 and cross 0.2, among is 0.05, total 0.25 and F_ST 0.2.
    const double total = expected.mean - (expected.square + expected.cross) / 2;
    QVERIFY(std::abs(*expectedFst(got, 2) - among / total) < 1e-12);
}

void DriftTheoryTest::islandEquilibrium()
{
    // The values are 1/(1 + 4Nm): 4 × 50 × 0.01 = 2 gives 1/3, and 4 × 1000 × 0.25 = 1000 gives
    // 1/1001.
    QCOMPARE(*islandEquilibriumFst(50, 0.01), 1 / 3.0);
    QCOMPARE(*islandEquilibriumFst(1000, 0.25), 1 / 1001.0);
    // Without migration no equilibrium value is given, and in the next check a single population
    // has no F_ST.
    QVERIFY(!islandEquilibriumFst(50, 0));
    QVERIFY(!expectedFst({0.5, 0.3, 0.2}, 1));
    // Fixed everywhere: nothing to divide by.
    QVERIFY(!expectedFst({1, 1, 1}, 10));
}

void DriftTheoryTest::islandFstOfSimulatedLaunches()
{
    // Archipelagos of 100 islands of N = 50 exchanging 1 % of their genes;
    // each launch's F_ST averaged over generations 150..200, then the
    // launches' mean against the recursion's mean over the same generations.
    constexpr int kEffectif = 50, kIslands = 100, kLast = 200, kFirst = 150, kLaunches = 24;
    constexpr double kM = 0.01;
    const std::vector<DriftMoments> moments =
        driftMoments({0.5, std::vector<int>(kLast, kEffectif), kM, std::nullopt, kIslands});
    double theory = 0;
    for (int t = kFirst; t <= kLast; ++t)
        theory += *expectedFst(moments[size_t(t)], kIslands) / (kLast - kFirst + 1);
    // Checks the recursion itself near the equilibrium 1/3 before it serves as the reference for
    // the simulation.
    QVERIFY2(std::abs(theory - 0.33) < 0.01, qPrintable(QString::number(theory)));

    std::vector<double> averages;
    for (int launch = 0; launch < kLaunches; ++launch) {
        // A different seed per launch gives separate replicates.
        const DriftTrajectories t = launchOf(kIslands, kLast, kEffectif, 0.5, kM, std::nullopt, {}, 1000 + launch);
        double sum = 0;
        // Both ends count, 51 generations, hence the + 1 in the divisor. A generation for which
        // fixationIndex gives no value enters as 0.
        for (int g = kFirst; g <= kLast; ++g)
            sum += fixationIndex(t.frequenciesAt(g)).value_or(0);
        averages.push_back(sum / (kLast - kFirst + 1));
    }
    // The launch is the unit of the error, not the island or the generation: islands share a
    // migrant pool and successive generations depend on each other, so counting them as separate
    // values would make the error too small.
    const auto [measured, error] = meanAndError(averages);
    qInfo("F_ST 150..200: measured %.4f ± %.4f, recursion %.4f, 1/(1 + 4Nm) %.4f", measured, error, theory,
          *islandEquilibriumFst(kEffectif, kM));
    QVERIFY2(std::abs(measured - theory) < 3.5 * error, qPrintable(QString::number(measured)));
}

void DriftTheoryTest::heterozygosityThroughABottleneck()
{
    // N = 1000 with one generation of 4 individuals at generation 10.
    Scenario scenario = driftScenario(1000, 0.5, 2000);
    scenario.goulot = 4;
    scenario.debutgoulot = 10;
    scenario.dureegoulot = 1;
    // sizes[t - 1] is the size of generation t, and the same schedule goes to the simulation and
    // to the expectation.
    const std::vector<int> sizes = sizeSchedule(scenario, 20);
    const DriftTrajectories launch = launchOf(scenario.populations, 20, 1000, 0.5, 0, std::nullopt, sizes, 77);
    // Just before the bottleneck, at it, and ten generations later. The expected values are about
    // 0.4978, then 0.4978 × 0.875 = 0.4355, then 0.4334: the loss stays after the size has
    // recovered.
    for (int t : {9, 10, 20}) {
        std::vector<double> heterozygosities;
        for (double p : launch.frequenciesAt(t))
            heterozygosities.push_back(2 * p * (1 - p));
        const auto [measured, error] = meanAndError(heterozygosities);
        const double expected = scheduledHeterozygosity(0.5, sizes, t);
        QVERIFY2(std::abs(measured - expected) < 3.5 * error,
                 qPrintable(QStringLiteral("t = %1: %2 ± %3 against %4").arg(t).arg(measured).arg(error).arg(expected)));
    }
}

void DriftTheoryTest::mainlandMeanOfSimulatedPopulations()
{
    // 1000 islands of N = 100 fed by a mainland at 0.5, from 0.
    constexpr int kIslands = 1000, kEffectif = 100;
    const std::vector<double> curve = mainlandCurve(Forces{}, 0, 0.1, 0.5, 10);
    const std::vector<DriftMoments> moments =
        driftMoments({0, std::vector<int>(10, kEffectif), 0.1, 0.5, kIslands});
    const DriftTrajectories launch = launchOf(kIslands, 10, kEffectif, 0, 0.1, 0.5, {}, 4821);
    for (int t : {5, 10}) {
        // The islands exchange nothing with each other, only with the fixed mainland, so they are
        // independent and one launch gives a valid standard error.
        const auto [measured, error] = meanAndError(launch.frequenciesAt(t));
        QVERIFY2(std::abs(measured - curve[size_t(t)]) < 3.5 * error, qPrintable(QString::number(measured)));
        // A neutral binomial draw does not shift the expected frequency, so the recursion's mean
        // must follow the deterministic curve whatever N is.
        QVERIFY(std::abs(moments[size_t(t)].mean - curve[size_t(t)]) < 1e-15);
    }
}

void DriftTheoryTest::scheduledChainAgainstSteppedChain_data()
{
    QTest::addColumn<int>("effectif");
    QTest::addColumn<double>("f0");
    QTest::addColumn<int>("goulot");       // 0: none
    QTest::addColumn<int>("fondateurs");   // 0: none
    QTest::addColumn<double>("m");
    QTest::addColumn<double>("source");    // with m > 0
    QTest::newRow("bottleneck") << 20 << 0.3 << 3 << 0 << 0.0 << 0.0;
    QTest::newRow("founders growing") << 30 << 0.1 << 0 << 2 << 0.0 << 0.0;
    QTest::newRow("bottleneck and mainland") << 15 << 0.5 << 2 << 0 << 0.1 << 0.9;
    QTest::newRow("mainland, constant N") << 10 << 0.0 << 0 << 0 << 0.2 << 0.5;
    // N = 500 is the largest size for which chainOnlyWhereItHolds expects a chain. It gives
    // distributions of 1001 entries, and of 501 during the bottleneck.
    QTest::newRow("largest chain") << 500 << 0.5 << 250 << 0 << 0.0 << 0.0;
}

void DriftTheoryTest::scheduledChainAgainstSteppedChain()
{
    QFETCH(int, effectif);
    QFETCH(double, f0);
    QFETCH(int, goulot);
    QFETCH(int, fondateurs);
    QFETCH(double, m);
    QFETCH(double, source);
    RunRecord run(driftScenario(effectif, f0));
    // A zero in the table leaves the field as Scenario has it, so no bottleneck or founding is
    // requested.
    if (goulot) {
        run.goulot = goulot;
        run.debutgoulot = 3;
        run.dureegoulot = 2;
    }
    if (fondateurs) {
        run.fondateurs = fondateurs;
        run.croissance = 50;
    }
    run.migration = m;
    if (m > 0)
        run.psource = source;
    const int generations = 8;
    const ChainDistributions chain = chainDistributions(run, generations);
    // The schedule comes from the same run as the chain, so both sides see the same sizes; what is
    // compared is the stepping, not the schedule.
    const std::vector<int> sizes = sizeSchedule(run, generations);
    const auto stepped = steppedChain(f0, sizes, m, source);
    QCOMPARE(int(chain.size()), generations + 1);
    // Starts at 1 because stepped holds no entry for the start, which is also why it is read at t
    // - 1 while chain is read at t.
    for (int t = 1; t <= generations; ++t) {
        const std::vector<double> &d = chain[size_t(t)];
        // The length changes with the size of the generation, so it is checked before the entries
        // are compared one by one.
        QCOMPARE(int(d.size()), 2 * sizes[size_t(t - 1)] + 1);
        for (size_t k = 0; k < d.size(); ++k)
            QVERIFY2(std::abs(d[k] - double(stepped[size_t(t - 1)][k])) < 1e-12,
                     qPrintable(QStringLiteral("generation %1, count %2").arg(t).arg(k)));
    }
    // The chain's mean and variance are the moments' (to the draw's 2^-32).
    const std::vector<DriftMoments> moments = driftMoments(
        {f0, sizes, m, m > 0 ? std::optional(source) : std::nullopt, 1});
    const std::vector<double> &last = chain.back();
    double mean = 0, square = 0;
    for (size_t k = 0; k < last.size(); ++k) {
        // The index is a count of genes, and the last index, 2N, is the frequency 1.
        const double p = double(k) / double(last.size() - 1);
        mean += last[k] * p;
        square += last[k] * p * p;
    }
    // Rounding a chance up adds less than 2.3e-10 to the mean per generation, under 2e-9 over
    // eight, which 1e-8 leaves room for. The moments take no such rounding, so a tolerance of
    // 1e-12 would be too tight here.
    QVERIFY(std::abs(mean - moments.back().mean) < 1e-8);
    QVERIFY(std::abs(square - moments.back().square) < 1e-8);
}

void DriftTheoryTest::chainOnlyWhereItHolds_data()
{
    QTest::addColumn<int>("effectif");
    QTest::addColumn<int>("goulot");
    QTest::addColumn<int>("populations");
    QTest::addColumn<double>("m");
    QTest::addColumn<bool>("mainland");
    QTest::addColumn<bool>("chain");
    QTest::newRow("small N") << 500 << 0 << 10 << 0.0 << false << true;
    QTest::newRow("large N") << 501 << 0 << 10 << 0.0 << false << false;
    // The bottleneck alone being small is not enough, and in the next row neither is the usual N:
    // one size above 500 on either side means no chain.
    QTest::newRow("large N, small bottleneck") << 1000 << 10 << 10 << 0.0 << false << false;
    QTest::newRow("small N, large bottleneck") << 100 << 501 << 10 << 0.0 << false << false;
    // Islands are tied together through their pool, so the frequency of one population does not
    // determine its next distribution. A lone island is its own pool, and a mainland is fixed, so
    // the next two rows keep the chain.
    QTest::newRow("islands") << 50 << 0 << 10 << 0.01 << false << false;
    QTest::newRow("one island: no effect") << 50 << 0 << 1 << 0.01 << false << true;
    QTest::newRow("mainland") << 50 << 0 << 10 << 0.01 << true << true;
}

void DriftTheoryTest::chainOnlyWhereItHolds()
{
    QFETCH(int, effectif);
    QFETCH(int, goulot);
    QFETCH(int, populations);
    QFETCH(double, m);
    QFETCH(bool, mainland);
    QFETCH(bool, chain);
    RunRecord run(driftScenario(effectif, 0.5, populations));
    if (goulot)
        run.goulot = goulot;
    run.migration = m;
    if (mainland)
        run.psource = 0.2;
    // An empty result is how chainDistributions says that it has no chain for the run.
    QCOMPARE(!chainDistributions(run, 5).empty(), chain);
}

void DriftTheoryTest::theoryCurveWithoutNewVariablesUnchanged_data()
{
    QTest::addColumn<int>("effectif");
    QTest::addColumn<double>("f0");
    QTest::addColumn<double>("w11");
    QTest::addColumn<double>("mu12");
    QTest::newRow("neutral") << 50 << 0.3 << 1.0 << 0.0;
    QTest::newRow("selection") << 50 << 0.3 << 1.2 << 0.0;
    QTest::newRow("mutation") << 10'000'000 << 0.5 << 1.0 << 0.01;
}

void DriftTheoryTest::theoryCurveWithoutNewVariablesUnchanged()
{
    QFETCH(int, effectif);
    QFETCH(double, f0);
    QFETCH(double, w11);
    QFETCH(double, mu12);
    Scenario scenario = driftScenario(effectif, f0, 10);
    scenario.forces.w11 = w11;
    scenario.forces.mu12 = mu12;
    // A source without migration changes nothing either.
    for (const bool source : {false, true}) {
        // The second pass works on the same scenario with a source added and the migration left as
        // it was.
        if (source)
            scenario.psource = 0.9;
        const DriftTheoryCurve theory = driftTheoryCurve(scenario, 100);
        // The curves are compared as whole vectors, so their lengths must agree too.
        QCOMPARE(theory.curve, deterministicCurve(scenario.forces, f0, 100));
        std::vector<double> spread;
        if (scenario.forces.none())
            for (int t = 0; t <= 100; ++t)
                spread.push_back(2 * driftStandardDeviation(f0, effectif, t));
        // The band is two standard deviations, one value per generation from 0 to 100. With
        // selection or mutation the expected vector stays empty, so the theory must give no band
        // at all.
        QCOMPARE(theory.spread, spread);
        QVERIFY(!theory.level && theory.note.empty());
    }
}

void DriftTheoryTest::theoryCurveUnderMigrationAndSchedule()
{
    // A mainland: its curve, and an envelope of the moments' variance.
    Scenario mainland = driftScenario(100, 0, 1);
    mainland.migration = 0.1;
    mainland.psource = 0.5;
    DriftTheoryCurve theory = driftTheoryCurve(mainland, 20);
    QCOMPARE(theory.curve, mainlandCurve(Forces{}, 0, 0.1, 0.5, 20));
    // One value per generation plus the start, whose spread is 0 because f0 is known exactly.
    QCOMPARE(theory.spread.size(), size_t(21));
    QCOMPARE(theory.spread[0], 0.0);
    QCOMPARE(theory.level, 0.5);
    QCOMPARE(theory.levelLabel, std::string("continent : 0,5"));
    // A generation's variance is at most 0.81 times the last one plus 0.25/200, since p(1 - p) is
    // at most 0.25. That sums to at most 0.00125 / 0.19 = 0.00658, a band of about 0.162.
    QVERIFY(theory.spread[20] > 0 && theory.spread[20] < 2 * std::sqrt(0.25 / 200 / (1 - 0.81)));
    // Islands: the mean stays f0, the envelope narrower than without migration.
    Scenario islands = driftScenario(50, 0.4, 100);
    islands.migration = 0.05;
    theory = driftTheoryCurve(islands, 100);
    QCOMPARE(theory.curve, std::vector<double>(101, 0.4));
    // find must return 0: the note has to begin with this word, not just contain it.
    QVERIFY(!theory.level && theory.note.find("îles") == 0);
    // The bound is half the band of isolated populations. Without migration the variance would be
    // 0.24 (1 - 0.99^100) = 0.152, a band of about 0.78, so the islands must stay under 0.39.
    QVERIFY(theory.spread[100] < 2 * driftStandardDeviation(0.4, 50, 100) / 2);
    // A bottleneck: the schedule's variance.
    Scenario bottleneck = driftScenario(1000, 0.5);
    bottleneck.goulot = 4;
    bottleneck.debutgoulot = 10;
    theory = driftTheoryCurve(bottleneck, 30);
    const std::vector<int> sizes = sizeSchedule(bottleneck, 30);
    for (int t : {9, 10, 30})
        QVERIFY(std::abs(theory.spread[size_t(t)] - 2 * std::sqrt(scheduledDriftVariance(0.5, sizes, t))) < 1e-15);
    // The band goes from about 0.067 to about 0.36 in the one generation of 4 individuals.
    QVERIFY(theory.spread[10] > 2 * theory.spread[9]);
    // Under selection, the curve alone: no envelope of neutral drift.
    mainland.forces.w11 = 1.1;
    QVERIFY(driftTheoryCurve(mainland, 20).spread.empty());
}

// Inbreeding F = 0.5 in N = 50: the band's E[pq] = p0q0 ∏ (1 - (1 + F)/2N)
// against 2000 simulated populations (mean of p(1 - p) within 3.5 standard
// errors, fixed readings); no chain and no fixation value for such a count.
void DriftTheoryTest::inbredBandOfSimulatedPopulations()
{
    Scenario scenario = driftScenario(50, 0.5, 2000);
    scenario.consang = 0.5;
    const DriftTheoryCurve theory = driftTheoryCurve(scenario, 30);
    QCOMPARE(theory.spread.size(), size_t(31));
    // The plan is built here because launchOf has no parameter for mating; the inbreeding must be
    // set on the plan as well as on the scenario, or theory and simulation would differ.
    DriftPlan plan{scenario.populations, 30, 50, 0.5, Forces{}};
    plan.mating.consang = 0.5;
    RandomSource unused;
    const DriftTrajectories launch = *computeLaunch(plan, launchReadings(plan, unused, 2024), 2);
    for (int t : {10, 30}) {
        std::vector<double> pq;
        for (double p : launch.frequenciesAt(t))
            pq.push_back(p * (1 - p));
        const auto [measured, error] = meanAndError(pq);
        // p0q0 = 0.25 shrinks by 1.5/100 a generation. At t = 10 it is 0.25 × 0.985^10 = 0.2149,
        // which gives a band of 2 sqrt(0.0351) = 0.375.
        const double expected = 0.25 * std::pow(1 - 1.5 / 100, t);
        QVERIFY2(std::abs(measured - expected) < 3.5 * error,
                 qPrintable(QStringLiteral("t = %1: %2 ± %3 against %4").arg(t).arg(measured).arg(error).arg(expected)));
        // The band is two standard deviations of p: 2 sqrt(p0q0 - E[pq]).
        QVERIFY(std::abs(theory.spread[size_t(t)] - 2 * std::sqrt(0.25 - expected)) < 1e-12);
    }
    QVERIFY(chainDistributions(RunRecord(scenario), 5).empty());
    QVERIFY(!statedFixation(scenario));
}

// Every individual inbred (F = 1): only homozygotes, so selection acts on
// p AA and q aa alone: p' = w11 p / (w11 p + w22 q); from 0.5 with 1, 1, 0.5:
// 2/3, then 0.8 (by hand).
void DriftTheoryTest::fullInbreedingCurveByHand()
{
    Scenario scenario = driftScenario(50, 0.5);
    scenario.consang = 1;
    // By hand: 0.5 / (0.5 + 0.25) = 2/3, then (2/3) / (2/3 + 1/6) = 0.8. Random mating would give
    // 0.5 / 0.875 = 0.571 at the first step, so the test tells the two apart.
    scenario.forces = Forces{1, 1, 0.5};
    const DriftTheoryCurve theory = driftTheoryCurve(scenario, 2);
    QCOMPARE(theory.curve.size(), size_t(3));
    QVERIFY(std::abs(theory.curve[1] - 2.0 / 3) < 1e-12);
    QVERIFY(std::abs(theory.curve[2] - 0.8) < 1e-12);
    QVERIFY(theory.spread.empty());
}

void DriftTheoryTest::launchTheoryStopsWhenTold()
{
    // A launch's theory asks between its pieces whether to go on: told no at
    // any of them (a launch cancelled then), it asks nothing more and gives
    // nothing, where told yes throughout it gives the whole theory.
    RunRecord run(driftScenario(10, 0.3, 3));
    // The run has 20 generations while the trajectories have room for 100. The 21 tables expected
    // below are therefore generations 0 to 20 of the run, not the 101 stored values.
    run.nbgen = 20;
    LaunchHistory launch{run, DriftTrajectories(3, 100)};
    // The curves are filled by hand with a constant 0.3, so the test needs no simulation.
    for (int i = 0; i < 3; ++i)
        std::fill(launch.trajectories.curve(i), launch.trajectories.curve(i) + 101, 0.3);
    int asked = 0;
    // The callback answers yes throughout and counts the questions; that count sets the range of
    // the loop below.
    const std::optional<LaunchTheory> whole = launchTheory(launch, [&asked] { return ++asked > 0; });
    QVERIFY(whole);
    QCOMPARE(whole->summary.tables.size(), size_t(21));
    // More questions than tables, so the loop below also refuses at points beyond one question per
    // table.
    QVERIFY(asked > 21);
    // Refuses at the first question, then at the second, and so on to the last. The callback says
    // yes no - 1 times, and calls == no proves that nothing was asked after the refusal. This
    // relies on the same launch asking the same number of questions each time.
    for (int no = 1; no <= asked; ++no) {
        int calls = 0;
        QVERIFY(!launchTheory(launch, [&calls, no] { return ++calls < no; }));
        QCOMPARE(calls, no);
    }
}

// No application object is created, so tests added here cannot rely on one. The moc include below
// is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(DriftTheoryTest)
#include "tst_drifttheory.moc"
