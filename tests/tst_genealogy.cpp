// Who descends from whom: the genealogy recomputed from a launch's readings
// against the launch itself, and its figures against their theory.
#include "genealogy.h"
#include "seedclock.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <numeric>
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

    // Generation 0 holds the nearest count, never losing an allele that f0 has.
    void generationZero()
    {
        const struct {
            int effectif;
            double f0;
            int ones;
        } cases[] = {{10, 0.5, 10}, {10, 0.33, 7}, {10, 0.001, 1}, {10, 0.999, 19}, {10, 0, 0}, {10, 1, 20}};
        for (const auto &c : cases) {
            const DriftPlan plan = planOf(c.effectif, 1, 1, c.f0);
            const std::vector<uint32_t> readings = seededLaunchSeeds(3, 1, 1);
            const std::optional<Genealogy> genealogy =
                computeGenealogy(plan, readings, *computeLaunch(plan, readings, 1), 0);
            QVERIFY(genealogy);
            QCOMPARE(genealogy->count1(0), c.ones);
        }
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
