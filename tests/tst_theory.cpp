// The forces and their theory: selection and mutation in one generation, the
// deterministic curve and its equilibrium, Kimura's fixation probability, the
// exact Wright-Fisher chain, and drift runs under the forces.
#include "decimaltext.h"
#include "driftrun.h"
#include "fixationprobability.h"
#include "forces.h"
#include "wrightfisherchain.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

Q_DECLARE_METATYPE(Forces)
Q_DECLARE_METATYPE(ForcesCheck)

namespace {

Forces fitnesses(double w11, double w12, double w22, double mu12 = 0, double mu21 = 0)
{
    return Forces{w11, w12, w22, mu12, mu21};
}

// A replayable clock: a bijective scramble of start, start + 1, ...
RandomSource::Clock replayClock(uint32_t start)
{
    return [next = start]() mutable { return uint64_t(RandomSource::scramble(next++)); };
}

// The chance of fixation from f0, apart from the chain's code: the program's
// draw chance ceil(p_s 2^32) / 2^32 after selection p_s = p (p w11 + q w12) /
// w̄, binomial rows from C(n, k) built by its recurrence, and the distribution
// stepped until all but `leftover` of it is fixed or lost.
double fixationByStepping(const Forces &forces, int effectif, double f0, double leftover = 1e-13)
{
    const int n = 2 * effectif;
    const auto row = [&](double p) {
        const long double q = 1 - p;
        const long double mean = p * p * forces.w11 + 2 * p * q * forces.w12 + q * q * forces.w22;
        const long double selected = p == 0 || p == 1 ? p : p * (p * forces.w11 + q * forces.w12) / mean;
        const long double chance = std::ceil(selected * 4294967296.0L) / 4294967296.0L;
        std::vector<long double> r(size_t(n) + 1);
        long double choose = 1;
        for (int k = 0; k <= n; ++k) {
            r[size_t(k)] = choose * std::pow(chance, k) * std::pow(1 - chance, n - k);
            choose = choose * (n - k) / (k + 1);
        }
        return r;
    };
    std::vector<std::vector<long double>> rows;
    for (int i = 0; i <= n; ++i)
        rows.push_back(row(double(i) / n));
    std::vector<long double> d = row(f0);
    for (int t = 0; t < 1'000'000; ++t) {
        if (1 - d.front() - d.back() < leftover)
            return double(d.back());
        std::vector<long double> next(size_t(n) + 1, 0);
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j)
                next[size_t(j)] += d[size_t(i)] * rows[size_t(i)][size_t(j)];
        d = std::move(next);
    }
    return NAN;
}

} // namespace

class TheoryTest : public QObject {
    Q_OBJECT
private slots:
    void checks_data();
    void checks();
    void defaultsLeaveFrequencyBitForBit();
    void selectionMatchesTextbookChange_data();
    void selectionMatchesTextbookChange();
    void noFitnessLeftKeepsFrequency();
    void curvesMatchClosedForms();
    void equilibrium_data();
    void equilibrium();
    void unstableEquilibria_data();
    void unstableEquilibria();
    void fixationProbability_data();
    void fixationProbability();
    void chainSmallCasesByHand();
    void neutralChainKeepsMeanAndLosesVariance();
    void chainRefusesLargePopulations();
    void eventualFixationIsTheChainsAbsorption_data();
    void eventualFixationIsTheChainsAbsorption();
    void eventualFixationUnderStrongBalance();
    void eventualFixationAboveTheChain_data();
    void eventualFixationAboveTheChain();
    void fixationIsStatedWithoutMutationOnly_data();
    void fixationIsStatedWithoutMutationOnly();
    void forecastAtTheShownGeneration();
    void percentDigits_data();
    void percentDigits();
    void driftUnderSelectionFixesAsChainPredicts();
    void driftFollowsDeterministicCurveInLargePopulation_data();
    void driftFollowsDeterministicCurveInLargePopulation();
};

void TheoryTest::checks_data()
{
    QTest::addColumn<Forces>("forces");
    QTest::addColumn<ForcesCheck>("check");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("defaults") << Forces{} << ForcesCheck::Accepted;
    QTest::newRow("one fitness 0") << fitnesses(0, 1, 1) << ForcesCheck::Accepted;
    QTest::newRow("rates 0 and 1") << fitnesses(1, 1, 1, 0, 1) << ForcesCheck::Accepted;
    QTest::newRow("negative fitness") << fitnesses(1, -0.1, 1) << ForcesCheck::NegativeFitness;
    QTest::newRow("NaN fitness") << fitnesses(1, 1, nan) << ForcesCheck::NegativeFitness;
    QTest::newRow("three zeros") << fitnesses(0, 0, 0) << ForcesCheck::AllFitnessesZero;
    QTest::newRow("negative rate") << fitnesses(1, 1, 1, -1e-9, 0) << ForcesCheck::MutationOutOfRange;
    QTest::newRow("rate above 1") << fitnesses(1, 1, 1, 0, 1.5) << ForcesCheck::MutationOutOfRange;
    QTest::newRow("fitness checked first") << fitnesses(-1, 1, 1, 2, 0) << ForcesCheck::NegativeFitness;
}

void TheoryTest::checks()
{
    QFETCH(Forces, forces);
    QFETCH(ForcesCheck, check);
    QCOMPARE(checkForces(forces), check);
}

void TheoryTest::defaultsLeaveFrequencyBitForBit()
{
    // p² + 2pq + q² is not always 1 in floating point: equal fitnesses and
    // no mutation must not even compute it.
    for (const Forces &forces : {Forces{}, fitnesses(2, 2, 2)}) {
        for (double p : {0.0, 1e-300, 0.1, 1.0 / 3, 0.7, std::nextafter(1.0, 0.0), 1.0})
            QVERIFY2(afterForces(forces, p) == p, qPrintable(QString::number(p, 'g', 17)));
    }
}

void TheoryTest::selectionMatchesTextbookChange_data()
{
    QTest::addColumn<Forces>("forces");
    QTest::addColumn<double>("p");
    QTest::newRow("directional") << fitnesses(1.2, 1.1, 1) << 0.2;
    QTest::newRow("recessive lethal") << fitnesses(0, 1, 1) << 0.3;
    QTest::newRow("overdominance") << fitnesses(0.8, 1, 0.6) << 0.9;
    QTest::newRow("with mutation") << fitnesses(1, 0.95, 0.9, 1e-3, 2e-2) << 0.5;
    QTest::newRow("mutation alone") << fitnesses(1, 1, 1, 0.1, 0.05) << 0.25;
}

void TheoryTest::selectionMatchesTextbookChange()
{
    // Independent form of the selection step (Crow and Kimura 1970, eq. 2.9.3):
    // Δp = pq [p (w11 - w12) + q (w12 - w22)] / w̄; then mutation
    // Δp = -mu12 p + mu21 q.
    QFETCH(Forces, forces);
    QFETCH(double, p);
    const double q = 1 - p;
    const double mean = p * p * forces.w11 + 2 * p * q * forces.w12 + q * q * forces.w22;
    const double selected = p + p * q * (p * (forces.w11 - forces.w12) + q * (forces.w12 - forces.w22)) / mean;
    const double mutated = selected - forces.mu12 * selected + forces.mu21 * (1 - selected);
    QVERIFY(std::abs(afterSelection(forces, p) - selected) < 1e-15);
    QVERIFY(std::abs(afterForces(forces, p) - mutated) < 1e-15);
}

void TheoryTest::noFitnessLeftKeepsFrequency()
{
    // A population made only of 1//1 of fitness 0: selection has nothing to
    // compare and keeps p; mutation still acts.
    QCOMPARE(afterSelection(fitnesses(0, 1, 1), 1.0), 1.0);
    QCOMPARE(afterSelection(fitnesses(1, 1, 0), 0.0), 0.0);
    QCOMPARE(afterForces(fitnesses(0, 1, 1, 0.25, 0), 1.0), 0.75);
}

void TheoryTest::curvesMatchClosedForms()
{
    // Multiplicative fitnesses (1+s)², 1+s, 1: the odds p/q grow by 1+s each
    // generation (Hartl and Clark, Principles of Population Genetics, ch. 5).
    const double s = 0.1, f0 = 0.05;
    const std::vector<double> selected = deterministicCurve(fitnesses((1 + s) * (1 + s), 1 + s, 1), f0, 100);
    QCOMPARE(selected.size(), size_t(101));
    for (int t : {0, 1, 10, 50, 100}) {
        const double odds = f0 / (1 - f0) * std::pow(1 + s, t);
        QVERIFY2(std::abs(selected[size_t(t)] - odds / (1 + odds)) < 1e-12, qPrintable(QString::number(t)));
    }
    // Mutation alone: p_t = p̂ + (p0 - p̂)(1 - mu12 - mu21)^t, p̂ = mu21 / (mu12 + mu21).
    const double mu12 = 0.02, mu21 = 0.01, hat = mu21 / (mu12 + mu21);
    const std::vector<double> mutated = deterministicCurve(fitnesses(1, 1, 1, mu12, mu21), 0.9, 200);
    for (int t : {1, 7, 200})
        QVERIFY(std::abs(mutated[size_t(t)] - (hat + (0.9 - hat) * std::pow(1 - mu12 - mu21, t))) < 1e-12);
}

void TheoryTest::equilibrium_data()
{
    QTest::addColumn<Forces>("forces");
    QTest::addColumn<double>("f0");
    QTest::addColumn<double>("expected");  // -1: none
    // Heterozygote advantage: p̂ = (w12 - w22) / (2 w12 - w11 - w22), from any start.
    QTest::newRow("overdominance from below") << fitnesses(0.8, 1, 0.6) << 0.1 << 0.4 / 0.6;
    QTest::newRow("overdominance from above") << fitnesses(0.8, 1, 0.6) << 0.95 << 0.4 / 0.6;
    QTest::newRow("mutation alone") << fitnesses(1, 1, 1, 1e-6, 3e-6) << 0.9 << 0.75;
    QTest::newRow("directional") << fitnesses(1.2, 1.1, 1) << 0.2 << -1.0;
    QTest::newRow("underdominance") << fitnesses(1, 0.9, 1) << 0.3 << -1.0;
    QTest::newRow("neutral") << Forces{} << 0.3 << -1.0;
    // Mutation-selection balance and a negative fitness: against the plain
    // iteration below.
    QTest::newRow("harmful allele and mutation") << fitnesses(0.9, 0.95, 1, 0, 1e-3) << 0.5 << 0.0;
    QTest::newRow("negative fitness") << fitnesses(-0.2, 1, 0.5) << 0.5 << 0.0;
}

void TheoryTest::equilibrium()
{
    QFETCH(Forces, forces);
    QFETCH(double, f0);
    QFETCH(double, expected);
    if (expected == 0.0) {
        // The limit of a million generations of the recurrence, step by step.
        double p = f0;
        for (int t = 0; t < 1'000'000; ++t)
            p = afterForces(forces, p);
        expected = p;
    }
    const std::optional<double> hat = equilibriumFrequency(forces, f0);
    if (expected < 0) {
        QVERIFY2(!hat, qPrintable(QString::number(hat.value_or(-1))));
        return;
    }
    QVERIFY(hat);
    QVERIFY2(std::abs(*hat - expected) < 1e-9, qPrintable(QStringLiteral("%1, expected %2").arg(*hat).arg(expected)));
}

void TheoryTest::unstableEquilibria_data()
{
    QTest::addColumn<Forces>("forces");
    QTest::addColumn<QList<double>>("expected");
    // Least fit heterozygote: p* = (w12 - w22) / (2 w12 - w11 - w22) = 0.05 / 0.15.
    QTest::newRow("underdominance") << fitnesses(1, 0.9, 0.95) << QList<double>{1.0 / 3};
    // Symmetric, with mutation both ways: two stable balances near the ends,
    // the unstable point at 1/2 by symmetry.
    QTest::newRow("underdominance and mutation") << fitnesses(1, 0.9, 1, 1e-3, 1e-3) << QList<double>{0.5};
    QTest::newRow("heterozygote advantage") << fitnesses(0.8, 1, 0.6) << QList<double>{};
    QTest::newRow("directional") << fitnesses(1, 0.9, 0.8) << QList<double>{};
    QTest::newRow("neutral") << Forces{} << QList<double>{};
}

void TheoryTest::unstableEquilibria()
{
    QFETCH(Forces, forces);
    QFETCH(QList<double>, expected);
    const std::vector<double> found = ::unstableEquilibria(forces);
    QCOMPARE(int(found.size()), int(expected.size()));
    for (size_t i = 0; i < found.size(); ++i)
        QVERIFY2(std::abs(found[i] - expected[int(i)]) < 1e-9, qPrintable(QString::number(found[i], 'g', 17)));
}

void TheoryTest::fixationProbability_data()
{
    QTest::addColumn<Forces>("forces");
    QTest::addColumn<int>("effectif");
    QTest::addColumn<double>("f0");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("neutral") << Forces{} << 50 << 0.3 << 0.3 << 0.0;
    QTest::newRow("neutral, equal fitnesses") << fitnesses(0.5, 0.5, 0.5) << 10'000'000 << 0.1 << 0.1 << 0.0;
    // Additive: (1 - e^(-4N s f0)) / (1 - e^(-4N s)), s = 0.01 (Kimura 1962):
    // 4Ns = 0.4, u(0.2) = 0.076884 / 0.329680.
    QTest::newRow("additive") << fitnesses(1, 0.99, 0.98) << 10 << 0.2 << 0.23320694112228488 << 1e-12;
    // The same scaled fitnesses written larger: only their ratios count.
    QTest::newRow("additive, scaled") << fitnesses(2, 1.98, 1.96) << 10 << 0.2 << 0.23320694112228488 << 1e-12;
    // Heterozygote advantage, against Simpson's rule with 200,000 intervals.
    QTest::newRow("overdominance") << fitnesses(0.9, 1, 0.8) << 50 << 0.1 << 0.970226407728879 << 1e-9;
    QTest::newRow("underdominance") << fitnesses(1, 0.95, 1) << 20 << 0.3 << 0.24582179189177664 << 1e-9;
    // N = 10^7: 4Ns = 4 gives (1 - e^-2) / (1 - e^-4); one new copy of a gene
    // with s = 0.01 is fixed with chance 1 - e^(-2s); a harmful one never; a
    // symmetric overdominance from 0.5 fixes allele 1 in half the cases.
    QTest::newRow("N 1e7, 4Ns = 4") << fitnesses(1, 1 - 1e-7, 1 - 2e-7) << 10'000'000 << 0.5
                                    << 0.8807970779778824 << 1e-7;
    QTest::newRow("N 1e7, one copy") << fitnesses(1, 0.99, 0.98) << 10'000'000 << 0.5e-7
                                     << 0.0198013266932447 << 1e-10;
    QTest::newRow("N 1e7, harmful") << fitnesses(0.98, 0.99, 1) << 10'000'000 << 0.5 << 0.0 << 0.0;
    QTest::newRow("N 1e7, symmetric overdominance") << fitnesses(0.9, 1, 0.9) << 10'000'000 << 0.5 << 0.5 << 1e-9;
    QTest::newRow("f0 0") << fitnesses(1.2, 1.1, 1) << 100 << 0.0 << 0.0 << 0.0;
    QTest::newRow("f0 1") << fitnesses(0.8, 1.1, 1) << 100 << 1.0 << 1.0 << 0.0;
}

void TheoryTest::fixationProbability()
{
    QFETCH(Forces, forces);
    QFETCH(int, effectif);
    QFETCH(double, f0);
    QFETCH(double, expected);
    QFETCH(double, tolerance);
    const double u = ::fixationProbability(forces, effectif, f0);
    QVERIFY2(std::abs(u - expected) <= tolerance,
             qPrintable(QStringLiteral("%1, expected %2").arg(u, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

void TheoryTest::chainSmallCasesByHand()
{
    // N = 1, neutral, from one gene in two: generation 1 is 1/4, 1/2, 1/4, and
    // a population stays mixed with chance (1/2)^t.
    WrightFisherChain neutral(1, 0.5, Forces{});
    QCOMPARE(neutral.distribution(), (std::vector<double>{0, 1, 0}));
    neutral.step();
    QCOMPARE(neutral.distribution(), (std::vector<double>{0.25, 0.5, 0.25}));
    neutral.step();
    QCOMPARE(neutral.distribution(), (std::vector<double>{0.375, 0.25, 0.375}));
    for (int t = 3; t <= 40; ++t)
        neutral.step();
    QCOMPARE(neutral.generation(), 40);
    QCOMPARE(neutral.distribution()[1], std::ldexp(1.0, -40));
    QCOMPARE(neutral.shareLost(), neutral.shareFixed());

    // N = 1 with fitnesses 1.2, 1.1, 1 from 0.5: p_s = 0.5 x 1.15 / 1.1, drawn
    // at ceil(p_s 2^32) / 2^32; two genes give (1 - π)², 2π(1 - π), π².
    WrightFisherChain selected(1, 0.5, fitnesses(1.2, 1.1, 1));
    selected.step();
    const double chance = std::ceil(0.5 * 1.15 / 1.1 * 4294967296.0) / 4294967296.0;
    const std::vector<double> expected = {(1 - chance) * (1 - chance), 2 * chance * (1 - chance), chance * chance};
    for (int k = 0; k < 3; ++k)
        QVERIFY(std::abs(selected.distribution()[size_t(k)] - expected[size_t(k)]) < 1e-15);
}

void TheoryTest::neutralChainKeepsMeanAndLosesVariance()
{
    // Neutral drift: the mean of p stays f0 and its variance is
    // f0 (1 - f0) (1 - (1 - 1/2N)^t) (Wright 1931), as driftStandardDeviation
    // says; to within the draw's rounding of the chance, below 2^-32 a generation.
    const int effectif = 10;
    const double f0 = 0.3;
    WrightFisherChain chain(effectif, f0, Forces{});
    for (int t = 1; t <= 200; ++t) {
        chain.step();
        const std::vector<double> &d = chain.distribution();
        double total = 0, mean = 0, square = 0;
        for (size_t k = 0; k < d.size(); ++k) {
            const double p = double(k) / chain.genes();
            total += d[k];
            mean += d[k] * p;
            square += d[k] * p * p;
        }
        const double sd = driftStandardDeviation(f0, effectif, t);
        QVERIFY(std::abs(total - 1) < 1e-12);
        QVERIFY2(std::abs(mean - f0) < 1e-7, qPrintable(QStringLiteral("t %1: mean %2").arg(t).arg(mean)));
        QVERIFY2(std::abs(square - mean * mean - sd * sd) < 1e-7, qPrintable(QString::number(t)));
    }
}

void TheoryTest::chainRefusesLargePopulations()
{
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, WrightFisherChain(501, 0.5, Forces{}));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, WrightFisherChain(0, 0.5, Forces{}));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, WrightFisherChain(10, 1.5, Forces{}));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, WrightFisherChain(10, 0.5, fitnesses(0, 0, 0)));
    WrightFisherChain largest(500, 0.5, fitnesses(1, 0.99, 0.98));
    largest.step();
    largest.step();
    QCOMPARE(largest.distribution().size(), size_t(1001));
}

void TheoryTest::eventualFixationIsTheChainsAbsorption_data()
{
    QTest::addColumn<Forces>("forces");
    QTest::addColumn<int>("effectif");
    QTest::addColumn<double>("f0");
    QTest::addColumn<double>("expected");  // by hand, or NaN: the stepped chain alone
    QTest::addColumn<double>("tolerance");
    // Two genes: from one copy, (1 - π)², 2π(1 - π), π² lead to loss, the same
    // state, fixation, so u = π² / (π² + (1 - π)²), π the draw chance after
    // selection 0.5 x 1.15 / 1.1.
    const double chance = std::ceil(0.5 * 1.15 / 1.1 * 4294967296.0) / 4294967296.0;
    QTest::newRow("N 1, by hand") << fitnesses(1.2, 1.1, 1) << 1 << 0.5
                                  << chance * chance / (chance * chance + (1 - chance) * (1 - chance)) << 1e-15;
    // 86.1 % of 1000 populations fixed by generation 100, where Kimura says 84.1 %.
    QTest::newRow("N 10, selection") << fitnesses(1.2, 1.1, 1) << 10 << 0.5 << 0.862 << 5e-4;
    // A new favoured mutation: 192 of 1000 populations fixed, Kimura 15.4 %.
    QTest::newRow("N 100, new mutation") << fitnesses(1.2, 1.1, 1) << 100 << 0.005 << 0.176 << 5e-4;
    // Neutral: f0 itself, but for the draw's rounding up of the chance, below
    // 2^-32 a generation.
    QTest::newRow("neutral") << Forces{} << 50 << 0.3 << 0.3 << 1e-6;
    QTest::newRow("f0 between counts") << fitnesses(1, 0.97, 0.94) << 10 << 0.123 << qQNaN() << 0.0;
    QTest::newRow("harmful") << fitnesses(0.9, 0.95, 1) << 25 << 0.6 << qQNaN() << 0.0;
    QTest::newRow("heterozygote advantage") << fitnesses(0.95, 1, 0.9) << 20 << 0.1 << qQNaN() << 0.0;
    QTest::newRow("underdominance") << fitnesses(1, 0.95, 1) << 20 << 0.3 << qQNaN() << 0.0;
    QTest::newRow("lethal homozygote") << fitnesses(0, 1, 1) << 15 << 0.4 << qQNaN() << 0.0;
    QTest::newRow("f0 0") << fitnesses(1.2, 1.1, 1) << 10 << 0.0 << 0.0 << 0.0;
    QTest::newRow("f0 1") << fitnesses(0.8, 1.1, 1) << 10 << 1.0 << 1.0 << 0.0;
}

void TheoryTest::eventualFixationIsTheChainsAbsorption()
{
    QFETCH(Forces, forces);
    QFETCH(int, effectif);
    QFETCH(double, f0);
    QFETCH(double, expected);
    QFETCH(double, tolerance);
    const FixationOutlook outlook = eventualFixation(forces, effectif, f0);
    QVERIFY(outlook.exact);
    const double stepped = fixationByStepping(forces, effectif, f0);
    QVERIFY(!std::isnan(stepped));
    QVERIFY2(std::abs(outlook.probability - stepped) < 1e-10,
             qPrintable(QStringLiteral("%1, stepped %2").arg(outlook.probability, 0, 'g', 17).arg(stepped, 0, 'g', 17)));
    if (!std::isnan(expected))
        QVERIFY2(std::abs(outlook.probability - expected) <= tolerance,
                 qPrintable(QStringLiteral("%1, expected %2").arg(outlook.probability, 0, 'g', 17).arg(expected)));
    // Asked again, the same answer.
    QCOMPARE(eventualFixation(forces, effectif, f0).probability, outlook.probability);
}

void TheoryTest::eventualFixationUnderStrongBalance()
{
    // Strong heterozygote advantage at the chain's largest size keeps both
    // alleles for longer than the universe's age: the absorption probabilities
    // are ratios of tiny chances, where an elimination that subtracts loses
    // every digit. Symmetric fitnesses from 1/2 fix either allele equally
    // often; the draw's rounding up of the chance favours allele 1 by far
    // less than 10^-4.
    WrightFisherChain symmetric(500, 0.5, fitnesses(0.5, 1, 0.5));
    const double u = symmetric.eventualFixation();
    QVERIFY2(std::abs(u - 0.5) < 1e-4, qPrintable(QString::number(u, 'g', 17)));
    // Weak selection in a large population: close to Kimura's diffusion value.
    const Forces weak = fitnesses(1, 0.999, 0.998);
    const double chain = WrightFisherChain(500, 0.5, weak).eventualFixation();
    QVERIFY2(std::abs(chain - ::fixationProbability(weak, 500, 0.5)) < 1e-3, qPrintable(QString::number(chain)));
}

void TheoryTest::fixationIsStatedWithoutMutationOnly_data()
{
    QTest::addColumn<double>("mu12");
    QTest::addColumn<double>("mu21");
    QTest::addColumn<bool>("stated");
    QTest::newRow("no mutation") << 0.0 << 0.0 << true;
    QTest::newRow("A to a") << 1e-4 << 0.0 << false;
    QTest::newRow("a to A") << 0.0 << 1e-4 << false;
}

void TheoryTest::fixationIsStatedWithoutMutationOnly()
{
    QFETCH(double, mu12);
    QFETCH(double, mu21);
    QFETCH(bool, stated);
    Scenario scenario;
    scenario.model = RunModel::Drift;
    scenario.effectif = 20;
    scenario.f0 = 0.3;
    scenario.forces = Forces{1, 0.95, 0.9, mu12, mu21};
    const std::optional<FixationOutlook> fixation = statedFixation(scenario);
    QCOMPARE(fixation.has_value(), stated);
    if (fixation) {
        // The same number as asked of the chain directly (2N = 40 lies within it).
        const FixationOutlook direct = eventualFixation(scenario.forces, 20, 0.3);
        QVERIFY(fixation->exact);
        QCOMPARE(fixation->probability, direct.probability);
    }
}

void TheoryTest::eventualFixationAboveTheChain_data()
{
    QTest::addColumn<double>("w12");
    QTest::addColumn<double>("w22");
    QTest::addColumn<int>("effectif");
    QTest::addColumn<double>("f0");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QString>("theory");  // how the forecast names its value
    // Neutral drift: E p_t stays f0 and the chain ends absorbed, so the
    // allele is fixed with probability f0 at any N (Kimura 1962).
    QTest::newRow("neutral, 501") << 1.0 << 1.0 << 501 << 0.5 << true << "Théorie exacte (dérive neutre)";
    QTest::newRow("neutral, 10 000 000") << 1.0 << 1.0 << 10'000'000 << 0.2 << true << "Théorie exacte (dérive neutre)";
    QTest::newRow("selection, 501") << 0.99 << 0.98 << 501 << 0.2 << false << "Théorie (approximation de Kimura)";
    QTest::newRow("selection, 100 000") << 0.99 << 0.98 << 100'000 << 0.2 << false << "Théorie (approximation de Kimura)";
}

void TheoryTest::eventualFixationAboveTheChain()
{
    QFETCH(double, w12);
    QFETCH(double, w22);
    QFETCH(int, effectif);
    QFETCH(double, f0);
    QFETCH(bool, exact);
    QFETCH(QString, theory);
    const Forces forces = fitnesses(1, w12, w22);
    QVERIFY(eventualFixation(forces, 500, f0).exact);
    const FixationOutlook above = eventualFixation(forces, effectif, f0);
    QCOMPARE(above.exact, exact);
    QCOMPARE(above.probability, exact ? f0 : ::fixationProbability(forces, effectif, f0));
    const DriftForecast forecast = driftForecast(forces, effectif, f0, 50);
    QVERIFY(!forecast.atGeneration);
    QCOMPARE(forecastSentence(forecast, "A"),
             theory.toStdString() + " : à terme, 'A' fixé dans " + ::percentDigits(above.probability)
                 + " % des populations.");
}

void TheoryTest::forecastAtTheShownGeneration()
{
    // Buri's 16 flies from 1/2: by generation 19 the chain fixes and loses
    // the allele in 11.7 % of populations each; in the end it is fixed in
    // half of them.
    const DriftForecast buri = driftForecast(Forces{}, 16, 0.5, 19);
    QVERIFY(buri.eventual.exact);
    QVERIFY(buri.atGeneration);
    QCOMPARE(forecastSentence(buri, "A"),
             "Théorie exacte (chaîne de Markov) à cette génération : fixé dans 11,7 %, "
             "perdu dans 11,7 % ; à terme, 'A' fixé dans 50,0 %.");
    // The shares are the chain's at that generation, not the eventual ones.
    WrightFisherChain chain(10, 0.5, fitnesses(1.2, 1.1, 1));
    for (int t = 0; t < 7; ++t)
        chain.step();
    const DriftForecast selected = driftForecast(fitnesses(1.2, 1.1, 1), 10, 0.5, 7);
    QCOMPARE(selected.atGeneration->fixed, chain.shareFixed());
    QCOMPARE(selected.atGeneration->lost, chain.shareLost());
    QVERIFY(selected.atGeneration->fixed < selected.eventual.probability);
}

void TheoryTest::percentDigits_data()
{
    QTest::addColumn<double>("probability");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0.0 << "0,0";
    QTest::newRow("1") << 1.0 << "100,0";
    QTest::newRow("whole") << 0.5 << "50,0";
    QTest::newRow("one decimal") << 0.117 << "11,7";
    QTest::newRow("rounded") << 0.86235 << "86,2";
    QTest::newRow("new mutation") << 0.005 << "0,5";
    QTest::newRow("small") << 0.000123 << "0,012";
    QTest::newRow("just below 1 %") << 0.00996 << "1,0";
    QTest::newRow("tiny") << 1e-9 << "moins de 0,001";
    QTest::newRow("near certain") << 0.9995 << "99,95";
    QTest::newRow("two digits near certain") << 0.99237 << "99,24";
    // Ties away from zero, as everywhere.
    QTest::newRow("tie") << 0.00125 << "0,13";
    QTest::newRow("tie at one decimal") << 0.1125 << "11,3";
    QTest::newRow("all but") << 1 - 1e-9 << "plus de 99,999";
}

void TheoryTest::percentDigits()
{
    QFETCH(double, probability);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(::percentDigits(probability)), text);
}

void TheoryTest::driftUnderSelectionFixesAsChainPredicts()
{
    // N = 10, f0 = 0.2, fitnesses 1.2, 1.1, 1: by generation 100 allele 1 is
    // fixed in 53.7 % of populations by the exact chain (computed apart in
    // plain binomial sums), not the neutral 20 %; 400 drift runs agree within
    // 4 standard errors.
    const Forces forces = fitnesses(1.2, 1.1, 1);
    WrightFisherChain chain(10, 0.2, forces);
    for (int t = 0; t < 100; ++t)
        chain.step();
    QVERIFY(std::abs(chain.shareFixed() - 0.5366282102692619) < 1e-9);

    constexpr int runs = 400;
    RandomSource random(replayClock(16));
    int fixed = 0;
    for (int run = 0; run < runs; ++run) {
        CurveStore store;
        store.numcourbe = 1;
        fixed += runDrift(100, 10, 0.2, random, store, forces).finalP == 1.0;
    }
    const double share = double(fixed) / runs;
    const double error = std::sqrt(chain.shareFixed() * (1 - chain.shareFixed()) / runs);
    QVERIFY2(std::abs(share - chain.shareFixed()) < 4 * error,
             qPrintable(QStringLiteral("fixed in %1 of runs, chain %2").arg(share).arg(chain.shareFixed())));
}

void TheoryTest::driftFollowsDeterministicCurveInLargePopulation_data()
{
    QTest::addColumn<Forces>("forces");
    QTest::addColumn<double>("f0");
    QTest::addColumn<int>("effectif");
    QTest::newRow("directional") << fitnesses(1.1, 1.05, 1) << 0.1 << 100'000;
    QTest::newRow("overdominance") << fitnesses(0.7, 1, 0.8) << 0.05 << 50'000;
    QTest::newRow("mutation") << fitnesses(1, 1, 1, 0.02, 0.01) << 0.9 << 1'000'000;
    QTest::newRow("harmful with mutation") << fitnesses(0.9, 0.95, 1, 1e-3, 5e-3) << 0.6 << 20'000;
}

void TheoryTest::driftFollowsDeterministicCurveInLargePopulation()
{
    // A large population keeps close to the infinite one: at each generation
    // within 5 drift standard deviations of an independent plain loop of the
    // recurrence, where sd² = t p(1 - p) / 2N bounds the drift accumulated.
    QFETCH(Forces, forces);
    QFETCH(double, f0);
    QFETCH(int, effectif);
    RandomSource random(replayClock(uint32_t(effectif)));
    CurveStore store;
    store.numcourbe = 1;
    runDrift(100, effectif, f0, random, store, forces);

    double p = f0;
    for (int t = 1; t <= 100; ++t) {
        const double q = 1 - p;
        const double mean = p * p * forces.w11 + 2 * p * q * forces.w12 + q * q * forces.w22;
        const double selected = p * (p * forces.w11 + q * forces.w12) / mean;
        p = (1 - forces.mu12) * selected + forces.mu21 * (1 - selected);
        const double sd = std::sqrt(t * 0.25 / (2.0 * effectif));
        QVERIFY2(std::abs(store.courbes[0][t] - p) < 5 * sd,
                 qPrintable(QStringLiteral("t %1: %2, expected %3").arg(t).arg(store.courbes[0][t]).arg(p)));
    }
}

QTEST_GUILESS_MAIN(TheoryTest)
#include "tst_theory.moc"
