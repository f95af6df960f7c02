// Individuals in the drift engine: genotype counts beside the allele counts,
// the pairing of genes above the gene-by-gene sizes, inbreeding and selfing,
// and the heterozygosity they leave.
#include "driftpopulations.h"
#include "generationseries.h"
#include "genotypedraw.h"
#include "heterozygosityseries.h"
#include "lcgcount.h"

#include <QtTest>

#include <cmath>
#include <numeric>
#include <vector>

namespace {

// Readings with no arithmetic pattern, the same on every replay.
std::vector<uint32_t> fixedReadings(size_t count, uint32_t start)
{
    std::vector<uint32_t> readings(count);
    for (size_t i = 0; i < count; ++i)
        readings[i] = RandomSource::scramble(start + uint32_t(i));
    return readings;
}

// The exact distribution of AA among N individuals holding k genes of allele
// 1 paired at random, built individual by individual: each takes two genes
// from those left, without replacement.
std::vector<double> pairingByIndividuals(int n, int k)
{
    // chance[a][x]: a genes of allele 1 left and x AA so far.
    std::vector<std::vector<double>> chance(size_t(k) + 1, std::vector<double>(size_t(n) + 1, 0.0));
    chance[size_t(k)][0] = 1;
    for (int individual = 0; individual < n; ++individual) {
        const double left = 2.0 * (n - individual);
        std::vector<std::vector<double>> next(size_t(k) + 1, std::vector<double>(size_t(n) + 1, 0.0));
        for (int a = 0; a <= k; ++a)
            for (int x = 0; x <= individual; ++x) {
                const double c = chance[size_t(a)][size_t(x)];
                if (c == 0)
                    continue;
                const double both = a * (a - 1) / (left * (left - 1));
                const double one = 2 * a * (left - a) / (left * (left - 1));
                if (a >= 2)
                    next[size_t(a) - 2][size_t(x) + 1] += c * both;
                if (a >= 1)
                    next[size_t(a) - 1][size_t(x)] += c * one;
                next[size_t(a)][size_t(x)] += c * (1 - both - one);
            }
        chance = std::move(next);
    }
    return chance[0];
}

} // namespace

class TestDriftGenotypes : public QObject {
    Q_OBJECT

private slots:
    void genotypesFollowTheStream_data();
    void genotypesFollowTheStream();
    void countingLeavesTheLaunchAlone_data();
    void countingLeavesTheLaunchAlone();
    void pairingFollowsItsExactDistribution_data();
    void pairingFollowsItsExactDistribution();
    void pairingMomentsAtLargeSizes_data();
    void pairingMomentsAtLargeSizes();
    void offspringOfHandMadeParents_data();
    void offspringOfHandMadeParents();
    void inbreedingGivesItsGenotypeShares_data();
    void inbreedingGivesItsGenotypeShares();
    void selfingFollowsTheRecursion();
    void migrantsJoinAsIndividuals();
    void summaryFollowsTheMatingSystem();
    void theoryOfHeterozygosity();
};

void TestDriftGenotypes::genotypesFollowTheStream_data()
{
    QTest::addColumn<lcg::Kernel>("kernel");
    QTest::addColumn<int>("effectif");
    QTest::addColumn<double>("p");
    for (lcg::Kernel kernel : {lcg::Kernel::Portable, lcg::Kernel::Avx2, lcg::Kernel::Avx512})
        for (int effectif : {1, 7, 100, 1000, 10'000})
            for (double p : {0.0, 0.03, 0.5, 0.9, 1.0})
                QTest::addRow("%s N=%d p=%g", lcg::kernelName(kernel), effectif, p) << kernel << effectif << p;
}

// Individual i carries genes 2i + 1 and 2i + 2 of the generation's stream.
void TestDriftGenotypes::genotypesFollowTheStream()
{
    QFETCH(lcg::Kernel, kernel);
    QFETCH(int, effectif);
    QFETCH(double, p);
    if (!lcg::kernelAvailable(kernel))
        QSKIP("kernel not supported by this CPU");
    for (uint32_t seed : {0u, 0x2545F491u, 0xFFFFFFFFu}) {
        const uint64_t threshold = allele1Threshold(p);
        GenotypeCounts expected;
        uint32_t state = seed;
        for (int i = 0; i < effectif; ++i) {
            const bool first = (state = lcg::step(state)) < threshold;
            const bool second = (state = lcg::step(state)) < threshold;
            (first && second ? expected.homozygotes1 : first || second ? expected.heterozygotes
                                                                        : expected.homozygotes2)++;
        }
        const GenerationDraw counted = drawGeneration(kernel, effectif, p, seed, true);
        const GenerationDraw alone = drawGeneration(kernel, effectif, p, seed);
        QCOMPARE(counted.genotypes.homozygotes1, expected.homozygotes1);
        QCOMPARE(counted.genotypes.heterozygotes, expected.heterozygotes);
        QCOMPARE(counted.genotypes.homozygotes2, expected.homozygotes2);
        QCOMPARE(counted.count, alone.count);
        QCOMPARE(counted.state, alone.state);
    }
}

void TestDriftGenotypes::countingLeavesTheLaunchAlone_data()
{
    QTest::addColumn<int>("effectif");
    QTest::addColumn<double>("f0");
    QTest::newRow("gene by gene") << 100 << 0.3;
    QTest::newRow("largest gene by gene") << 10'000 << 0.5;
    QTest::newRow("binomial") << 10'001 << 0.5;
    QTest::newRow("largest") << kDriftMaxEffectif << 0.02;
}

// Every history the same with and without the genotypes, and the counts
// making up the allele count of each generation.
void TestDriftGenotypes::countingLeavesTheLaunchAlone()
{
    QFETCH(int, effectif);
    QFETCH(double, f0);
    DriftPlan plan{5, 30, effectif, f0, Forces{1, 0.95, 0.9, 1e-4, 1e-4}};
    const std::vector<uint32_t> readings = fixedReadings(size_t(plan.populations * plan.generations), 77);
    plan.countGenotypes = false;
    const DriftTrajectories without = *computeLaunch(plan, readings, 2);
    plan.countGenotypes = true;
    const DriftTrajectories with = *computeLaunch(plan, readings, 2);
    QVERIFY(!without.hasGenotypes());
    QVERIFY(with.hasGenotypes());
    for (int i = 0; i < plan.populations; ++i)
        for (int g = 0; g <= plan.generations; ++g) {
            QCOMPARE(with.at(i, g), without.at(i, g));
            if (g == 0)
                continue;
            const GenotypeCounts counts = with.record(i, g).genotypes;
            QCOMPARE(counts.individuals(), int64_t(effectif));
            QCOMPARE(drawnFrequency({counts.alleles1(), 0, {}}, effectif), with.at(i, g));
            QVERIFY(counts.homozygotes1 >= 0 && counts.heterozygotes >= 0 && counts.homozygotes2 >= 0);
        }
}

void TestDriftGenotypes::pairingFollowsItsExactDistribution_data()
{
    QTest::addColumn<int>("individuals");
    QTest::addColumn<int>("alleles1");
    QTest::newRow("one individual, one gene") << 1 << 1;
    QTest::newRow("rare allele") << 30 << 3;
    QTest::newRow("half") << 30 << 30;
    QTest::newRow("common allele") << 30 << 55;
    QTest::newRow("more genes than individuals") << 12 << 19;
    QTest::newRow("all but one") << 25 << 49;
}

// A chi-square against the distribution built individual by individual, on
// a fixed seed: within 6 standard errors of its degrees of freedom.
void TestDriftGenotypes::pairingFollowsItsExactDistribution()
{
    QFETCH(int, individuals);
    QFETCH(int, alleles1);
    const std::vector<double> exact = pairingByIndividuals(individuals, alleles1);
    constexpr int kSamples = 40'000;
    std::vector<int> seen(exact.size(), 0);
    for (int s = 0; s < kSamples; ++s) {
        const int64_t x = homozygotesSample(individuals, alleles1, 1'000'003u * uint64_t(s) + 17);
        QVERIFY(x >= 0 && size_t(x) < exact.size() && exact[size_t(x)] > 0);
        ++seen[size_t(x)];
    }
    // Cells expecting fewer than 5 are pooled.
    double chi2 = 0, pooledExpected = 0, pooledSeen = 0;
    int cells = 0;
    for (size_t x = 0; x < exact.size(); ++x) {
        const double expected = exact[x] * kSamples;
        if (expected < 5) {
            pooledExpected += expected;
            pooledSeen += seen[x];
            continue;
        }
        chi2 += (seen[x] - expected) * (seen[x] - expected) / expected;
        ++cells;
    }
    if (pooledExpected >= 5) {
        chi2 += (pooledSeen - pooledExpected) * (pooledSeen - pooledExpected) / pooledExpected;
        ++cells;
    }
    const double freedom = std::max(1, cells - 1);
    QVERIFY2(chi2 < freedom + 6 * std::sqrt(2 * freedom), qPrintable(QString::number(chi2)));
}

void TestDriftGenotypes::pairingMomentsAtLargeSizes_data()
{
    QTest::addColumn<qlonglong>("individuals");
    QTest::addColumn<qlonglong>("alleles1");
    QTest::newRow("just above the gene-by-gene sizes") << 10'001LL << 10'001LL;
    QTest::newRow("10^7, half") << 10'000'000LL << 10'000'000LL;
    QTest::newRow("10^7, rare") << 10'000'000LL << 2'000LL;
    QTest::newRow("10^7, common") << 10'000'000LL << 19'000'000LL;
}

// Mean and variance against the closed forms from pairs of individuals:
// E = N pi1, Var = N pi1 + N (N - 1) pi2 - (N pi1)^2 with pi1 the chance
// that an individual is AA and pi2 that two are, within 5 standard errors.
void TestDriftGenotypes::pairingMomentsAtLargeSizes()
{
    QFETCH(qlonglong, individuals);
    QFETCH(qlonglong, alleles1);
    using ld = long double;
    const ld n = individuals, k = alleles1, genes = 2 * n;
    const ld pi1 = k * (k - 1) / (genes * (genes - 1));
    const ld pi2 = pi1 * (k - 2) * (k - 3) / ((genes - 2) * (genes - 3));
    const ld mean = n * pi1, variance = n * pi1 + n * (n - 1) * pi2 - mean * mean;
    constexpr int kSamples = 20'000;
    ld sum = 0, squares = 0;
    for (int s = 0; s < kSamples; ++s) {
        const ld x = ld(homozygotesSample(individuals, alleles1, uint64_t(s) * 7919u + 3));
        sum += x;
        squares += (x - mean) * (x - mean);
    }
    const ld sampleMean = sum / kSamples, sampleVariance = squares / kSamples;
    QVERIFY2(std::fabs(double(sampleMean - mean)) < 5 * std::sqrt(double(variance / kSamples)),
             qPrintable(QStringLiteral("%1 vs %2").arg(double(sampleMean)).arg(double(mean))));
    // A near-normal variable's sample variance has standard error sigma² sqrt(2/n).
    QVERIFY2(std::fabs(double(sampleVariance - variance)) < 5 * double(variance) * std::sqrt(2.0 / kSamples),
             qPrintable(QStringLiteral("%1 vs %2").arg(double(sampleVariance)).arg(double(variance))));
}

void TestDriftGenotypes::offspringOfHandMadeParents_data()
{
    QTest::addColumn<double>("consang");
    QTest::addColumn<double>("autof");
    QTest::addColumn<double>("w12");
    QTest::addColumn<double>("d");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("r");
    // Parents (0.2, 0.4, 0.4), p = 0.4.
    // All selfed: AA 0.2 + 0.4/4, Aa 0.4/2, aa 0.4 + 0.4/4.
    QTest::newRow("all selfed") << 0.0 << 1.0 << 1.0 << 0.3 << 0.2 << 0.5;
    // Half selfed: half of the above, half of 0.16, 0.48, 0.36.
    QTest::newRow("half selfed") << 0.0 << 0.5 << 1.0 << 0.23 << 0.34 << 0.43;
    // F = 0.5 at p = 0.4: 0.16 + 0.12, 0.48 / 2, 0.36 + 0.12.
    QTest::newRow("inbred") << 0.5 << 0.0 << 1.0 << 0.28 << 0.24 << 0.48;
    // F = 0.5, heterozygotes of fitness 0: the parents at F are 0.28, 0.24,
    // 0.48, selected 0.28/0.76 and 0.48/0.76, p' = 0.28/0.76 = 7/19.
    QTest::newRow("inbred, selection")
        << 0.5 << 0.0 << 0.0 << (49.0 + 0.5 * 7 * 12) / 361 << (2 * 7 * 12 * 0.5) / 361
        << (144.0 + 0.5 * 7 * 12) / 361;
    // Selfing, heterozygotes of fitness 0: parents 1/3 AA, 2/3 aa breed true.
    QTest::newRow("selfed, selection") << 0.0 << 1.0 << 0.0 << 1.0 / 3 << 0.0 << 2.0 / 3;
}

void TestDriftGenotypes::offspringOfHandMadeParents()
{
    QFETCH(double, consang);
    QFETCH(double, autof);
    QFETCH(double, w12);
    QFETCH(double, d);
    QFETCH(double, h);
    QFETCH(double, r);
    const Genotypes born = offspringGenotypes(Forces{1, w12, 1}, MatingSystem{consang, autof}, {0.2, 0.4, 0.4});
    QVERIFY(std::fabs(born.f11 - d) < 1e-12);
    QVERIFY(std::fabs(born.f12 - h) < 1e-12);
    QVERIFY(std::fabs(born.f22 - r) < 1e-12);
}

void TestDriftGenotypes::inbreedingGivesItsGenotypeShares_data()
{
    QTest::addColumn<int>("effectif");
    QTest::addColumn<double>("consang");
    QTest::newRow("small, F = 0.25") << 200 << 0.25;
    QTest::newRow("gene-by-gene size, F = 0.6") << 10'000 << 0.6;
    QTest::newRow("large, F = 1") << 1'000'000 << 1.0;
}

// One generation from f0 = 0.3: the shares of the three genotypes over the
// populations against p² + Fpq, 2pq(1 - F), q² + Fpq, within 5 standard errors.
void TestDriftGenotypes::inbreedingGivesItsGenotypeShares()
{
    QFETCH(int, effectif);
    QFETCH(double, consang);
    DriftPlan plan{200, 1, effectif, 0.3};
    plan.mating.consang = consang;
    const DriftTrajectories t = *computeLaunch(plan, fixedReadings(200, 5), 2);
    const Genotypes expected = inbredGenotypes(0.3, consang);
    Genotypes mean;
    for (int i = 0; i < plan.populations; ++i) {
        const Genotypes g = t.genotypeFrequencies(i, 1);
        mean.f11 += g.f11 / plan.populations;
        mean.f12 += g.f12 / plan.populations;
        mean.f22 += g.f22 / plan.populations;
    }
    const double individuals = double(effectif) * plan.populations;
    for (auto [seen, share] : {std::pair{mean.f11, expected.f11}, {mean.f12, expected.f12}, {mean.f22, expected.f22}}) {
        const double error = std::sqrt(share * (1 - share) / individuals);
        QVERIFY2(std::fabs(seen - share) <= 5 * error + 1e-15,
                 qPrintable(QStringLiteral("%1 vs %2").arg(seen).arg(share)));
    }
}

// Selfing at s = 0.5 in a large population: the fixation index of the
// individuals follows F_t = s/2 (1 + F_{t-1}) towards 1/3, within 5
// standard errors of the populations' mean, generation after generation.
void TestDriftGenotypes::selfingFollowsTheRecursion()
{
    DriftPlan plan{20, 12, 1'000'000, 0.5};
    plan.mating.autof = 0.5;
    const DriftTrajectories t = *computeLaunch(plan, fixedReadings(20 * 12, 9), 2);
    const std::vector<double> theory = fixationIndexTheory(plan.mating, plan.generations);
    QVERIFY(std::fabs(theory[12] - 1.0 / 3) < 1e-4);
    for (int g = 1; g <= plan.generations; ++g) {
        // Against the parents' 2pq, which the individuals were drawn from.
        std::vector<double> f;
        for (int i = 0; i < plan.populations; ++i) {
            const double p = t.at(i, g - 1);
            f.push_back(1 - t.genotypeFrequencies(i, g).f12 / (2 * p * (1 - p)));
        }
        const double mean = std::accumulate(f.begin(), f.end(), 0.0) / double(f.size());
        double squares = 0;
        for (double x : f)
            squares += (x - mean) * (x - mean);
        const double error = std::sqrt(squares / double(f.size() - 1) / double(f.size()));
        QVERIFY2(std::fabs(mean - theory[size_t(g)]) < 5 * error,
                 qPrintable(QStringLiteral("generation %1: %2 vs %3").arg(g).arg(mean).arg(theory[size_t(g)])));
    }
}

// Under selfing, migrants come as individuals at Hardy-Weinberg: with all
// parents from a mainland at 0.5 (m = 1) and every individual selfed (s = 1),
// each generation is 1/4 + 1/2 · 1/4 AA, 1/2 · 1/2 Aa and 3/8 aa, worked by
// hand; within 5 standard errors of a multinomial share over 10^6 individuals.
void TestDriftGenotypes::migrantsJoinAsIndividuals()
{
    DriftPlan plan{2, 3, 1'000'000, 0.1};
    plan.mating.autof = 1;
    plan.migration = 1;
    plan.psource = 0.5;
    const DriftTrajectories t = *computeLaunch(plan, fixedReadings(2 * 3, 17), 2);
    for (int i = 0; i < plan.populations; ++i)
        for (int g = 1; g <= plan.generations; ++g) {
            const Genotypes seen = t.genotypeFrequencies(i, g);
            for (auto [share, expected] : {std::pair{seen.f11, 0.375}, {seen.f12, 0.25}, {seen.f22, 0.375}})
                QVERIFY2(std::fabs(share - expected) < 5 * std::sqrt(expected * (1 - expected) / 1e6),
                         qPrintable(QStringLiteral("population %1, generation %2: %3 vs %4")
                                        .arg(i).arg(g).arg(share).arg(expected)));
        }
}

// The summary's series over the generations: Ho and F under inbreeding, F
// measured near its level F = 0.4 (many individuals), and nothing under random union.
void TestDriftGenotypes::summaryFollowsTheMatingSystem()
{
    LaunchHistory launch;
    launch.run.model = RunModel::Drift;
    launch.run.effectif = 100'000;
    launch.run.f0 = 0.5;
    launch.run.populations = 4;
    launch.run.nbgen = 10;
    DriftPlan plan{4, 100, 100'000, 0.5};
    launch.trajectories = *computeLaunch(plan, fixedReadings(4 * 100, 5), 2);
    QVERIFY(summarySeries(launch, nullptr, 10).empty());

    launch.run.consang = plan.mating.consang = 0.4;
    launch.trajectories = *computeLaunch(plan, fixedReadings(4 * 100, 5), 2);
    const std::vector<SeriesGroup> groups = summarySeries(launch, nullptr, 10);
    QCOMPARE(groups.size(), size_t(2));
    QCOMPARE(groups[0].name, std::string("hétérozygotie observée Ho"));
    QCOMPARE(groups[1].level.value_or(0), 0.4);
    QCOMPARE(groups[1].measured.size(), size_t(11));
    // What 1 - Ho/He averages to with He the 2pq of the same individuals.
    QVERIFY(std::fabs(groups[1].calculated[10] - (1 - 0.6 / (1 - 1.4 / 200'000))) < 1e-12);
    // 400,000 individuals: F's standard error is about 0.0016; 0.01 is about 6 of them.
    QVERIFY(std::fabs(groups[1].measured[10] - 0.4) < 0.01);
    QVERIFY(std::fabs(groups[0].measured[10] - groups[0].calculated[10]) < 0.01);
}

// The series against their closed forms: Wright's H_0 (1 - 1/2N)^t without a
// mating system, (1 - (1 + F)/2N)^t under constant F, and the individuals'
// F_t summed by hand under selfing (s = 1: 1/2, 3/4, 7/8).
void TestDriftGenotypes::theoryOfHeterozygosity()
{
    const HeterozygositySeries random = heterozygosityTheory(0.2, 50, {}, 30);
    const HeterozygositySeries inbred = heterozygosityTheory(0.2, 50, {0.4, 0}, 30);
    for (int t = 0; t <= 30; ++t) {
        QVERIFY(std::fabs(random.expected[size_t(t)] - 0.32 * std::pow(1 - 1.0 / 100, t)) < 1e-12);
        QVERIFY(std::fabs(inbred.expected[size_t(t)] - 0.32 * std::pow(1 - 1.4 / 100, t)) < 1e-12);
        // F as measured, 1 - Ho/He with He the 2pq of the same 50:
        // -1/(2N - 1) and 1 - (1 - F)/(1 - (1 + F)/2N).
        QVERIFY(std::fabs(random.fixation[size_t(t)] - (t == 0 ? 0.0 : -1.0 / 99)) < 1e-12);
        QVERIFY(std::fabs(inbred.fixation[size_t(t)] - (t == 0 ? 0.0 : 1 - 0.6 / (1 - 1.4 / 100))) < 1e-12);
    }
    QVERIFY(std::fabs(inbred.observed[5] - 0.32 * std::pow(1 - 1.4 / 100, 4) * 0.6) < 1e-12);
    const std::vector<double> selfed = fixationIndexTheory({0, 1}, 3);
    QCOMPARE(selfed, (std::vector<double>{0, 0.5, 0.75, 0.875}));
    QCOMPARE(heterozygoteDeficit(0.2, 0.4), 0.5);
    QCOMPARE(heterozygoteDeficit(0, 0), 0.0);
}

QTEST_APPLESS_MAIN(TestDriftGenotypes)
#include "tst_drift_genotypes.moc"
