// Who descends from whom: the genealogy recomputed from a launch's readings
// against the launch itself, and its figures against their theory.
#include "firstgeneration.h"
#include "genealogy.h"
#include "individualsample.h"
#include "picturerandom.h"
#include "seedclock.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <vector>

Q_DECLARE_METATYPE(DriftPlan)

namespace {

DriftPlan planOf(int effectif, int populations, int generations, double f0, Forces forces = {})
{
    DriftPlan plan;
    plan.effectif = effectif;
    plan.populations = populations;
    plan.generations = generations;
    plan.f0 = f0;
    plan.forces = forces;
    return plan;
}

// Mean and standard error of a sample.
struct Sample {
    std::vector<double> values;
    double mean() const { return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size()); }
    double standardError() const
    {
        const double m = mean();
        double squares = 0;
        for (double x : values)
            squares += (x - m) * (x - m);
        return std::sqrt(squares / double(values.size() - 1) / double(values.size()));
    }
};

} // namespace

class TestGenealogy : public QObject {
    Q_OBJECT

private slots:
    // Every child row has the allele counts of the curve, and the genotypes
    // of the individuals the engine counted; every copy carries its parent's
    // allele unless it is marked mutated; migrants only with migration.
    void childRowsAreTheEngines_data()
    {
        QTest::addColumn<DriftPlan>("plan");
        QTest::addColumn<uint32_t>("seed");
        QTest::newRow("N = 10, pure drift") << planOf(10, 3, 200, 0.5) << 4821u;
        QTest::newRow("N = 1") << planOf(1, 5, 30, 0.5) << 7u;
        QTest::newRow("f0 = 0.33 at N = 10") << planOf(10, 4, 50, 0.33) << 11u;
        QTest::newRow("N = 100, selection") << planOf(100, 3, 200, 0.1, {1, 0.9, 0.8}) << 1234u;
        QTest::newRow("N = 50, mutation both ways") << planOf(50, 3, 200, 0.5, {1, 1, 1, 0.05, 0.02}) << 99u;
        QTest::newRow("from 0 by mutation") << planOf(20, 2, 100, 0, {1, 1, 1, 0, 0.01}) << 5u;
        QTest::newRow("N = 10,000") << planOf(10'000, 2, 60, 0.2, {1.05, 1, 0.95, 1e-4, 1e-4}) << 31u;
        DriftPlan island = planOf(30, 6, 80, 0.5);
        island.migration = 0.1;
        QTest::newRow("island model") << island << 77u;
        DriftPlan mainland = planOf(30, 2, 80, 0.9, {1, 0.95, 0.9});
        mainland.migration = 0.05;
        mainland.psource = 0.2;
        QTest::newRow("mainland") << mainland << 78u;
        DriftPlan sizes = planOf(40, 2, 6, 0.5);
        sizes.sizes = {40, 3, 3, 80, 1, 200};
        QTest::newRow("sizes over time") << sizes << 79u;
    }
    void childRowsAreTheEngines()
    {
        QFETCH(DriftPlan, plan);
        QFETCH(uint32_t, seed);
        QCOMPARE(genealogyCheck(plan), GenealogyCheck::Available);
        const std::vector<uint32_t> readings = seededLaunchSeeds(seed, plan.populations, plan.generations);
        const DriftTrajectories launch = *computeLaunch(plan, readings, 2);
        const bool migration = plan.migration > 0;
        const bool mutation = !plan.forces.withoutMutation();
        for (int i = 0; i < plan.populations; ++i) {
            const std::optional<Genealogy> genealogy = computeGenealogy(plan, readings, launch, i);
            QVERIFY(genealogy);
            QCOMPARE(genealogy->generations(), plan.generations);
            for (int t = 1; t <= plan.generations; ++t) {
                const int size = plan.sizeAt(t);
                QCOMPARE(genealogy->genes(t), 2 * size);
                QCOMPARE(genealogy->count1(t), int(std::lround(launch.at(i, t) * 2 * size)));
                const GenotypeCounts counted = launch.record(i, t).genotypes;
                int homozygotes1 = 0, heterozygotes = 0;
                for (int j = 0; j < size; ++j) {
                    const int ones = genealogy->allele1(t, 2 * j) + genealogy->allele1(t, 2 * j + 1);
                    homozygotes1 += ones == 2;
                    heterozygotes += ones == 1;
                }
                QCOMPARE(homozygotes1, int(counted.homozygotes1));
                QCOMPARE(heterozygotes, int(counted.heterozygotes));
                for (int g = 0; g < genealogy->genes(t); ++g) {
                    const int parent = genealogy->parent(t, g);
                    switch (genealogy->origin(t, g)) {
                    case GeneOrigin::Migrant:
                        QVERIFY(migration);
                        QCOMPARE(parent, -1);
                        break;
                    case GeneOrigin::Copy:
                    case GeneOrigin::MutatedCopy: {
                        QVERIFY(parent >= 0 && parent < genealogy->genes(t - 1));
                        const bool mutated = genealogy->origin(t, g) == GeneOrigin::MutatedCopy;
                        QVERIFY(!mutated || mutation);
                        QCOMPARE(genealogy->allele1(t, g) != genealogy->allele1(t - 1, parent), mutated);
                        break;
                    }
                    }
                }
            }
        }
    }

    // Generation 0 holds the nearest allele count, never losing an allele
    // that f0 has, paired as the nearest genotype counts to the results'
    // p², 2pq, q² (by hand here; against every pairing below).
    void generationZero_data()
    {
        QTest::addColumn<int>("effectif");
        QTest::addColumn<double>("f0");
        QTest::addColumn<int>("ones");
        QTest::addColumn<QList<int>>("genotypes");  // AA, Aa, aa
        // 2.5, 5, 2.5: a tie between 3, 4, 3 and 2, 6, 2 goes to the heterozygotes.
        QTest::newRow("N = 10, f0 = 0.5") << 10 << 0.5 << 10 << QList<int>{2, 6, 2};
        // 1.089, 4.422, 4.489 with 7 genes A.
        QTest::newRow("f0 = 0.33") << 10 << 0.33 << 7 << QList<int>{1, 5, 4};
        QTest::newRow("one gene A kept") << 10 << 0.001 << 1 << QList<int>{0, 1, 9};
        QTest::newRow("one gene a kept") << 10 << 0.999 << 19 << QList<int>{9, 1, 0};
        QTest::newRow("f0 = 0") << 10 << 0.0 << 0 << QList<int>{0, 0, 10};
        QTest::newRow("f0 = 1") << 10 << 1.0 << 20 << QList<int>{10, 0, 0};
        QTest::newRow("exact at N = 4") << 4 << 0.5 << 4 << QList<int>{1, 2, 1};
        // 0.75, 1.5, 0.75: 1, 1, 1 is nearer than 0, 3, 0.
        QTest::newRow("N = 3") << 3 << 0.5 << 3 << QList<int>{1, 1, 1};
        QTest::newRow("N = 1") << 1 << 0.5 << 1 << QList<int>{0, 1, 0};
        QTest::newRow("exact at N = 1000") << 1000 << 0.1 << 200 << QList<int>{10, 180, 810};
    }
    void generationZero()
    {
        QFETCH(int, effectif);
        QFETCH(double, f0);
        QFETCH(int, ones);
        QFETCH(QList<int>, genotypes);
        const DriftPlan plan = planOf(effectif, 1, 1, f0);
        const std::vector<uint32_t> readings = seededLaunchSeeds(3, 1, 1);
        const std::optional<Genealogy> genealogy =
            computeGenealogy(plan, readings, *computeLaunch(plan, readings, 1), 0);
        QVERIFY(genealogy);
        QCOMPARE(genealogy->count1(0), ones);
        QList<int> counted{0, 0, 0};
        for (int j = 0; j < effectif; ++j)
            ++counted[2 - genealogy->allele1(0, 2 * j) - genealogy->allele1(0, 2 * j + 1)];
        QCOMPARE(counted, genotypes);
    }

    // The pairing chosen is, of every (AA, Aa, aa) with the genes given,
    // the least sum of squared differences to N p², 2Npq, Nq², the most
    // heterozygotes on a tie: by enumeration.
    void firstGenerationGenotypesAgainstEveryPairing()
    {
        for (int n = 1; n <= 25; ++n) {
            for (int step = 0; step <= 40; ++step) {
                const double f0 = step / 40.0;
                for (int ones = 0; ones <= 2 * n; ++ones) {
                    const double p = f0, q = 1 - f0;
                    double best = INFINITY;
                    int64_t bestHeterozygotes = -1;
                    for (int64_t aa = 0; aa <= n; ++aa) {
                        const int64_t ab = ones - 2 * aa, bb = n - aa - ab;
                        if (ab < 0 || bb < 0)
                            continue;
                        const double d = std::pow(aa - n * p * p, 2) + std::pow(ab - 2 * n * p * q, 2)
                                         + std::pow(bb - n * q * q, 2);
                        if (d < best - 1e-9 || (std::abs(d - best) <= 1e-9 && ab > bestHeterozygotes)) {
                            best = d;
                            bestHeterozygotes = ab;
                        }
                    }
                    const GenotypeCounts chosen = firstGenerationGenotypes(n, f0, ones);
                    QCOMPARE(chosen.individuals(), int64_t(n));
                    QCOMPARE(chosen.alleles1(), int64_t(ones));
                    QVERIFY2(chosen.heterozygotes == bestHeterozygotes,
                             qPrintable(QStringLiteral("N = %1, f0 = %2, %3 genes").arg(n).arg(f0).arg(ones)));
                }
            }
        }
    }

    // Generation 0's order comes from the readings: the same launch gives
    // the same individuals, and over launches every place is alike (the
    // mean place of an AA is (N - 1) / 2; a heterozygote's allele 1 is on
    // the left half the time). Seeded; 4 standard errors.
    void generationZeroOrder()
    {
        const DriftPlan plan = planOf(10, 2, 3, 0.5);
        const std::vector<uint32_t> readings = seededLaunchSeeds(41, plan.populations, plan.generations);
        const DriftTrajectories launch = *computeLaunch(plan, readings, 1);
        const auto genesOf = [&](const Genealogy &g) {
            std::vector<bool> genes;
            for (int k = 0; k < g.genes(0); ++k)
                genes.push_back(g.allele1(0, k));
            return genes;
        };
        QCOMPARE(genesOf(*computeGenealogy(plan, readings, launch, 0)),
                 genesOf(*computeGenealogy(plan, readings, launch, 0)));
        QVERIFY(genesOf(*computeGenealogy(plan, readings, launch, 0))
                != genesOf(*computeGenealogy(plan, readings, launch, 1)));

        Sample placeOfAA, leftIsA;
        for (uint32_t seed = 1; seed <= 400; ++seed) {
            const std::vector<bool> genes = firstGenerationGenes({2, 6, 2}, seed);
            for (int j = 0; j < 10; ++j) {
                if (genes[size_t(2 * j)] && genes[size_t(2 * j + 1)])
                    placeOfAA.values.push_back(j);
                if (genes[size_t(2 * j)] != genes[size_t(2 * j + 1)])
                    leftIsA.values.push_back(genes[size_t(2 * j)]);
            }
        }
        QCOMPARE(placeOfAA.values.size(), size_t(800));
        QVERIFY2(std::abs(placeOfAA.mean() - 4.5) < 4 * placeOfAA.standardError(), qPrintable(QString::number(placeOfAA.mean())));
        QVERIFY2(std::abs(leftIsA.mean() - 0.5) < 4 * leftIsA.standardError(), qPrintable(QString::number(leftIsA.mean())));
    }

    // The picture's generator is SplitMix64: its published first outputs
    // from 0 (Java's SplittableRandom(0)); its bounded draws are uniform.
    void pictureRandom()
    {
        PictureRandom random(0);
        QCOMPARE(random.next(), 0xE220A8397B1DCDAFu);
        QCOMPARE(random.next(), 0x6E789E6AA1B965F4u);
        QCOMPARE(random.next(), 0x06C45D188009454Fu);
        std::array<Sample, 3> faces;
        for (int k = 0; k < 30'000; ++k) {
            const uint64_t drawn = random.below(3);
            QVERIFY(drawn < 3);
            for (uint64_t face = 0; face < 3; ++face)
                faces[face].values.push_back(drawn == face);
        }
        for (const Sample &face : faces)
            QVERIFY2(std::abs(face.mean() - 1.0 / 3) < 4 * face.standardError(), qPrintable(QString::number(face.mean())));
        std::vector<int> values{0, 1, 2, 3, 4, 5, 6, 7};
        random.shuffle(values);
        std::vector<int> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    }

    // The individuals drawn: every one of a generation that fits, else
    // `room` of them, taken first among the children of those drawn before
    // (as many as there are, up to the room); the same from the same seed.
    void sample_data()
    {
        QTest::addColumn<DriftPlan>("plan");
        QTest::newRow("N = 10: all") << planOf(10, 1, 20, 0.5);
        QTest::newRow("N = 150") << planOf(150, 1, 20, 0.5);
        QTest::newRow("N = 1000") << planOf(1000, 1, 20, 0.5);
        DriftPlan sizes = planOf(1000, 1, 5, 0.5);
        sizes.sizes = {60, 3000, 1000, 100, 101};
        QTest::newRow("sizes over time") << sizes;
        DriftPlan mainland = planOf(400, 1, 10, 0.5);
        mainland.migration = 0.3;
        mainland.psource = 0.1;
        QTest::newRow("migrants from the mainland") << mainland;
    }
    void sample()
    {
        QFETCH(DriftPlan, plan);
        constexpr int room = 100;
        const std::vector<uint32_t> readings = seededLaunchSeeds(12, plan.populations, plan.generations);
        const Genealogy g = *computeGenealogy(plan, readings, *computeLaunch(plan, readings, 1), 0);
        const IndividualSample sample(g, room, 77);
        const IndividualSample again(g, room, 77);
        for (int t = 0; t <= plan.generations; ++t) {
            const std::vector<int> &drawn = sample.drawn(t);
            QCOMPARE(drawn, again.drawn(t));
            const int n = g.individuals(t);
            QCOMPARE(int(drawn.size()), std::min(n, room));
            QCOMPARE(sample.whole(t), n <= room);
            QVERIFY(std::adjacent_find(drawn.begin(), drawn.end(), std::greater_equal<int>()) == drawn.end());
            QVERIFY(drawn.empty() || (drawn.front() >= 0 && drawn.back() < n));
            for (size_t k = 0; k < drawn.size(); ++k)
                QCOMPARE(sample.place(t, drawn[k]), int(k));
            if (t == 0 || n <= room)
                continue;
            // Children of the previous generation's drawn individuals.
            const std::set<int> before(sample.drawn(t - 1).begin(), sample.drawn(t - 1).end());
            int children = 0, childrenDrawn = 0;
            for (int j = 0; j < n; ++j) {
                const int p1 = g.parent(t, 2 * j), p2 = g.parent(t, 2 * j + 1);
                const bool child = (p1 >= 0 && before.count(p1 / 2)) || (p2 >= 0 && before.count(p2 / 2));
                children += child;
                childrenDrawn += child && sample.place(t, j) >= 0;
                QCOMPARE(sample.place(t, j) >= 0, std::binary_search(drawn.begin(), drawn.end(), j));
            }
            QCOMPARE(childrenDrawn, std::min(children, room));
        }
    }

    // Generation 0's sample is uniform: over seeds, the mean index drawn of
    // 1000 is 499.5 (the first hundred would give 49.5). 4 standard errors.
    void sampleIsRandom()
    {
        const DriftPlan plan = planOf(1000, 1, 1, 0.5);
        const std::vector<uint32_t> readings = seededLaunchSeeds(5, 1, 1);
        const Genealogy g = *computeGenealogy(plan, readings, *computeLaunch(plan, readings, 1), 0);
        Sample drawnIndex;
        for (uint64_t seed = 1; seed <= 50; ++seed) {
            const IndividualSample sample(g, 100, seed);
            for (int j : sample.drawn(0))
                drawnIndex.values.push_back(j);
        }
        QVERIFY2(std::abs(drawnIndex.mean() - 499.5) < 4 * drawnIndex.standardError(),
                 qPrintable(QString::number(drawnIndex.mean())));
    }

    // Counts drawn as one binomial sample, or individuals as genotype counts,
    // have no genes to follow.
    void refusals()
    {
        QCOMPARE(genealogyCheck(planOf(10'000, 1, 10, 0.5)), GenealogyCheck::Available);
        QCOMPARE(genealogyCheck(planOf(10'001, 1, 10, 0.5)), GenealogyCheck::BinomialDraws);
        DriftPlan grows = planOf(100, 1, 3, 0.5);
        grows.sizes = {100, 20'000, 100};
        QCOMPARE(genealogyCheck(grows), GenealogyCheck::BinomialDraws);
        DriftPlan shrinks = planOf(20'000, 1, 2, 0.5);
        shrinks.sizes = {100, 100};
        QCOMPARE(genealogyCheck(shrinks), GenealogyCheck::BinomialDraws);
        DriftPlan selfing = planOf(100, 1, 10, 0.5);
        selfing.mating.autof = 0.5;
        QCOMPARE(genealogyCheck(selfing), GenealogyCheck::MatingSystem);
        const std::vector<uint32_t> readings = seededLaunchSeeds(3, 1, 10);
        QVERIFY(!computeGenealogy(selfing, readings, *computeLaunch(selfing, readings, 1), 0));
        // Readings that are not the launch's tell a story the curve does not.
        const DriftPlan plain = planOf(100, 1, 10, 0.5);
        QVERIFY(!computeGenealogy(plain, seededLaunchSeeds(4, 1, 10),
                                  *computeLaunch(plain, readings, 1), 0));
    }

    // Copies counted against their theory: under pure drift a gene is copied
    // by none of the 2N draws with chance (1 - 1/2N)^{2N} and an individual
    // by none with chance (1 - 1/N)^{2N} (Wright-Fisher sampling; Hartl and
    // Clark, Principles of Population Genetics, ch. 3); with selection, the
    // draw's chances for each allele. Seeded; 4 standard errors.
    void sharesAgainstTheory_data()
    {
        QTest::addColumn<DriftPlan>("plan");
        QTest::newRow("N = 10") << planOf(10, 40, 200, 0.5);
        QTest::newRow("N = 3") << planOf(3, 40, 200, 0.5);
        QTest::newRow("N = 50, selection") << planOf(50, 20, 100, 0.5, {1.3, 1.15, 1});
    }
    void sharesAgainstTheory()
    {
        QFETCH(DriftPlan, plan);
        const std::vector<uint32_t> readings = seededLaunchSeeds(2026, plan.populations, plan.generations);
        const DriftTrajectories launch = *computeLaunch(plan, readings, 2);
        Sample uncopied, childless, uncopiedTheory, childlessTheory;
        for (int i = 0; i < plan.populations; ++i) {
            const Genealogy genealogy = *computeGenealogy(plan, readings, launch, i);
            for (int t = 0; t < plan.generations; ++t) {
                const DescentFigures figures = genealogy.descent(t);
                QCOMPARE(std::accumulate(figures.parentsByCopies.begin(), figures.parentsByCopies.end(), 0),
                         plan.effectif);
                QCOMPARE(figures.parentsByCopies[0], figures.childless);
                uncopied.values.push_back(figures.uncopiedShare() - figures.uncopiedExpected);
                childless.values.push_back(figures.childlessShare() - figures.childlessExpected);
                uncopiedTheory.values.push_back(figures.uncopiedExpected);
                childlessTheory.values.push_back(figures.childlessExpected);
            }
        }
        QVERIFY2(std::abs(uncopied.mean()) < 4 * uncopied.standardError(),
                 qPrintable(QStringLiteral("%1 ± %2").arg(uncopied.mean()).arg(uncopied.standardError())));
        QVERIFY2(std::abs(childless.mean()) < 4 * childless.standardError(),
                 qPrintable(QStringLiteral("%1 ± %2").arg(childless.mean()).arg(childless.standardError())));
        if (plan.forces.none()) {
            // The draw's chances reduce to the closed forms.
            const double n = plan.effectif;
            QVERIFY(std::abs(uncopiedTheory.mean() - std::pow(1 - 1 / (2 * n), 2 * n)) < 1e-12);
            QVERIFY(std::abs(childlessTheory.mean() - std::pow(1 - 1 / n, 2 * n)) < 1e-12);
        }
    }

    // The genes of generation 0 left as ancestors: by hand for two genes, and
    // measured over seeded populations against the chain's expectation.
    void ancestralGenes()
    {
        // N = 1: one gene's copies stay with chance 3/4 after one generation;
        // after two, lost with 1/4 + 1/2 × 1/4 = 3/8.
        QCOMPARE(expectedAncestralGenes(planOf(1, 1, 2, 0.5), 2), (std::vector<double>{2, 1.5, 1.25}));
        QCOMPARE(expectedAncestralGenes(planOf(10, 1, 2, 0.5), 0), std::vector<double>{20});
        QVERIFY(expectedAncestralGenes(planOf(10, 1, 2, 0.5, {1, 0.9, 0.8}), 1).empty());
        QVERIFY(expectedAncestralGenes(planOf(501, 1, 2, 0.5), 1).empty());

        const DriftPlan plan = planOf(10, 300, 20, 0.5);
        const std::vector<uint32_t> readings = seededLaunchSeeds(17, plan.populations, plan.generations);
        const DriftTrajectories launch = *computeLaunch(plan, readings, 2);
        const std::vector<double> expectedByGeneration = expectedAncestralGenes(plan, 20);
        for (int t : {1, 5, 20}) {
            Sample left;
            for (int i = 0; i < plan.populations; ++i)
                left.values.push_back(computeGenealogy(plan, readings, launch, i)->ancestralGenesLeft(t));
            const double expected = expectedByGeneration[size_t(t)];
            QVERIFY2(std::abs(left.mean() - expected) < 4 * left.standardError(),
                     qPrintable(QStringLiteral("t = %1: %2 ± %3, expected %4")
                                    .arg(t).arg(left.mean()).arg(left.standardError()).arg(expected)));
        }
    }

    // A fixed allele is one gene of generation 0 in every line.
    void fixationHasOneAncestor()
    {
        const DriftPlan plan = planOf(5, 20, 200, 0.5);
        const std::vector<uint32_t> readings = seededLaunchSeeds(8, plan.populations, plan.generations);
        const DriftTrajectories launch = *computeLaunch(plan, readings, 2);
        int fixations = 0;
        for (int i = 0; i < plan.populations; ++i) {
            const Genealogy genealogy = *computeGenealogy(plan, readings, launch, i);
            if (launch.at(i, 200) != 0 && launch.at(i, 200) != 1)
                continue;
            ++fixations;
            // Small populations coalesce within a few dozen generations.
            QCOMPARE(genealogy.ancestralGenesLeft(200), 1);
            const std::vector<bool> atZero = genealogy.lines(200).front();
            const int ancestor = int(std::find(atZero.begin(), atZero.end(), true) - atZero.begin());
            QCOMPARE(genealogy.allele1(0, ancestor), launch.at(i, 200) == 1);
        }
        QVERIFY(fixations > 10);
    }
};

QTEST_APPLESS_MAIN(TestGenealogy)
#include "tst_genealogy.moc"
