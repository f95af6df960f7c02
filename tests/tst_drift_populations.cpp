// Several drift populations in one launch: the tally, its sentence, and the
// launch as the single run repeated.
#include "driftpopulations.h"
#include "populationsummary.h"
#include "steppedwork.h"
#include "wrightfisherchain.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>
#include <vector>
#include <limits>
#include <stdexcept>
#include <thread>

namespace {

// Readings with no arithmetic pattern, the same on every replay.
RandomSource::Clock replayClock(uint32_t start)
{
    // The counter is captured by value, so each clock carries its own position. Two clocks built
    // from the same start give the same readings in the same order, which lets a test compare two
    // runs that each consume their own clock.
    return [next = start]() mutable { return uint64_t(RandomSource::scramble(next++)); };
}

// FNV-1a over every population's frequencies and first generation of loss:
// a launch's fingerprint.
quint64 digestOf(const DriftTrajectories &t)
{
    quint64 h = 1469598103934665603ull;
    // Works on raw bytes, so a change in the last bit of one frequency changes the digest, where a
    // comparison with a tolerance would let it through.
    const auto add = [&h](const void *data, size_t size) {
        for (size_t k = 0; k < size; ++k) {
            h ^= static_cast<const unsigned char *>(data)[k];
            h *= 1099511628211ull;
        }
    };
    // The order of the bytes is part of the fingerprint: population by population, the curve
    // first, then its loss generation. Another order gives another digest for the same launch.
    for (int i = 0; i < t.populations(); ++i) {
        // A curve has one value more than there are generations, because generation 0, the start,
        // is stored too: 60 generations give 61 doubles, read as one contiguous block.
        add(t.curve(i), sizeof(double) * size_t(t.generations() + 1));
        add(&t.result(i).lossGeneration, sizeof(int));
    }
    return h;
}

// Goes through DriftTally::add instead of setting the fields, so the total follows from the
// outcomes: tallyOf(3, 5, 2) counts 10 populations. The 0.5 stands for a frequency strictly
// between 0 and 1.
DriftTally tallyOf(int fixed, int lost, int bothPresent)
{
    DriftTally tally;
    for (int i = 0; i < fixed; ++i)
        tally.add(1.0);
    for (int i = 0; i < lost; ++i)
        tally.add(0.0);
    for (int i = 0; i < bothPresent; ++i)
        tally.add(0.5);
    return tally;
}

} // namespace

// Lets a DriftTally travel through a test table as a column. It has to stand at global scope,
// outside the anonymous namespace, and before the first addColumn<DriftTally>.
Q_DECLARE_METATYPE(DriftTally)

class TestDriftPopulations : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name plus "_data": the latter fills the table,
    // then the test runs once per row. Renaming one without the other leaves the test without its
    // rows.
    void outcomeOfFinalFrequency_data();
    void outcomeOfFinalFrequency();
    void sentence_data();
    void sentence();
    void sentenceAtGeneration();
    void launchIsTheSingleRunRepeated();
    void fixedStartTallies_data();
    void fixedStartTallies();
    void threadsDoNotChangeTheLaunch_data();
    void threadsDoNotChangeTheLaunch();
    void lastTenFillTheMemoryRows();
    void cancelledLaunchGivesNothing();
    void steppedLaunchIsEachHistoryAlone_data();
    void steppedLaunchIsEachHistoryAlone();
    void stepsFollowOneAnother_data();
    void stepsFollowOneAnother();
    void anItemHeldBackIsDoneByAnother();
    void afterStepStopsTheSteps();
    void failureReachesTheCaller_data();
    void failureReachesTheCaller();
    void tallyAtAGeneration();
    void summaryOfHandMadeHistories();
    void neutralTheory_data();
    void neutralTheory();
    void buriExperimentFollowsTheChain();
    void refusesPopulationsOutOfRange_data();
    void refusesPopulationsOutOfRange();
};

void TestDriftPopulations::outcomeOfFinalFrequency_data()
{
    QTest::addColumn<double>("finalP");
    QTest::addColumn<int>("fixed");
    QTest::addColumn<int>("lost");
    QTest::addColumn<int>("bothPresent");
    QTest::newRow("1") << 1.0 << 1 << 0 << 0;
    QTest::newRow("0") << 0.0 << 0 << 1 << 0;
    QTest::newRow("0.5") << 0.5 << 0 << 0 << 1;
    // One gene of 2 x 10^7 is still an allele present.
    QTest::newRow("one gene of allele 1") << 0.5e-7 << 0 << 0 << 1;
    // The gap to 1 is 5e-8, far above the spacing of doubles near 1 (about 1e-16), so the value
    // stays distinct from 1. A tally that compared with a tolerance of, say, 1e-6 would count this
    // population as fixed and fail the row.
    QTest::newRow("one gene of allele 2") << 1 - 0.5e-7 << 0 << 0 << 1;
}

void TestDriftPopulations::outcomeOfFinalFrequency()
{
    QFETCH(double, finalP);
    DriftTally tally;
    tally.add(finalP);
    QCOMPARE(tally.populations, 1);
    // QTEST compares with the current row's column of that name, so the expected values need no
    // QFETCH.
    QTEST(tally.fixed, "fixed");
    QTEST(tally.lost, "lost");
    QTEST(tally.bothPresent, "bothPresent");
}

void TestDriftPopulations::sentence_data()
{
    QTest::addColumn<DriftTally>("tally");
    QTest::addColumn<QString>("allele1");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all three outcomes")
        << tallyOf(3, 5, 2) << "A"
        << "Sur 10 populations : l'allèle 'A' est fixé dans 3, perdu dans 5 ; "
           "les deux allèles restent présents dans 2.";
    // Counts of one: the wording after each number stays the same as for larger counts.
    QTest::newRow("ones")
        << tallyOf(1, 1, 1) << "B"
        << "Sur 3 populations : l'allèle 'B' est fixé dans 1, perdu dans 1 ; "
           "les deux allèles restent présents dans 1.";
    // A single population takes the singular, "Sur 1 population", and outcomes that did not occur
    // are still written, as 0.
    QTest::newRow("one population")
        << tallyOf(0, 0, 1) << "A"
        << "Sur 1 population : l'allèle 'A' est fixé dans 0, perdu dans 0 ; "
           "les deux allèles restent présents dans 1.";
    // The name goes out through toStdString and the sentence comes back through fromStdString,
    // both UTF-8, so this row fails if the sentence cuts or re-encodes the bytes of the accented
    // letter.
    QTest::newRow("accented name")
        << tallyOf(2, 0, 0) << "Écarlate"
        << "Sur 2 populations : l'allèle 'Écarlate' est fixé dans 2, perdu dans 0 ; "
           "les deux allèles restent présents dans 0.";
}

void TestDriftPopulations::sentenceAtGeneration()
{
    // With a generation as third argument, the sentence names it after the total, here 12 + 13 +
    // 82 = 107 populations.
    QCOMPARE(QString::fromStdString(tallySentence(tallyOf(12, 13, 82), "A", 19)),
             QStringLiteral("Sur 107 populations, à la 19e génération : l'allèle 'A' est fixé dans 12, perdu dans 13 ; "
                            "les deux allèles restent présents dans 82."));
    // The first generation takes the ordinal "1re", where the others tested take "e"; only the
    // opening is compared because the rest does not depend on it.
    QVERIFY(QString::fromStdString(tallySentence(tallyOf(0, 0, 2), "A", 1)).startsWith(
        QStringLiteral("Sur 2 populations, à la 1re génération : ")));
}

void TestDriftPopulations::sentence()
{
    QFETCH(DriftTally, tally);
    QFETCH(QString, allele1);
    QFETCH(QString, expected);
    // Called without a generation, tallySentence goes straight from the total to the colon.
    QCOMPARE(QString::fromStdString(tallySentence(tally, allele1.toStdString())), expected);
}

void TestDriftPopulations::launchIsTheSingleRunRepeated()
{
    // Started at memory row 9, three populations take rows 9, 10 and 1.
    constexpr int effectif = 3;
    // Two separate clocks with the same start: the launch and the loop of single runs must each
    // consume the readings in the same order to agree. Sharing one clock would give the single
    // runs later readings.
    RandomSource launchRandom(replayClock(42)), singleRandom(replayClock(42));
    CurveStore launchStore, singleStore;
    launchStore.numcourbe = singleStore.numcourbe = 9;

    const DriftLaunch launch = runPopulations(3, 100, effectif, 0.5, launchRandom, launchStore);
    // Declared outside the loop so that it keeps the third run, which is the one launch.last must
    // equal.
    DriftResult single;
    DriftTally singles;
    for (int i = 0; i < 3; ++i) {
        single = runDrift(100, effectif, 0.5, singleRandom, singleStore);
        singles.add(single.finalP);
    }

    // numcourbe is the row the next curve will take: from 9 the three curves move it to 10, then
    // 1, then 2, as row 10 is followed by row 1 and not by row 0.
    QCOMPARE(launchStore.numcourbe, 2);
    for (int r : {0, 9, 10, 1})
        for (int g = 0; g <= 100; ++g)
            QVERIFY2(launchStore.courbes[r][g] == singleStore.courbes[r][g],
                     qPrintable(QStringLiteral("row %1, generation %2").arg(r).arg(g)));
    // A fourth history would have put its starting frequency, 0.5, here; the untouched row of a
    // new store still reads 0.
    QCOMPARE(launchStore.courbes[2][0], 0.0);  // no fourth row taken
    QCOMPARE(launch.last.finalP, single.finalP);
    QCOMPARE(launch.last.lossGeneration, single.lossGeneration);
    QCOMPARE(launch.last.allele1Lost, single.allele1Lost);
    QCOMPARE(launch.tally.populations, 3);
    QCOMPARE(launch.tally.fixed, singles.fixed);
    QCOMPARE(launch.tally.lost, singles.lost);
    QCOMPARE(launch.tally.bothPresent, singles.bothPresent);
}

void TestDriftPopulations::threadsDoNotChangeTheLaunch_data()
{
    QTest::addColumn<int>("effectif");
    // The two sizes are meant to fall on either side of kGeneByGeneMaxEffectif, so that both ways
    // of drawing are run. If that limit moves, one size must stay on each side.
    QTest::newRow("gene by gene") << 300;
    QTest::newRow("binomial") << 50'000;
}

void TestDriftPopulations::threadsDoNotChangeTheLaunch()
{
    // 200 populations under selection and mutation, on one thread and on
    // four, from the same clock: the same histories, rows written, runs heard
    // of and tally.
    QFETCH(int, effectif);
    struct Outcome {
        CurveStore store;
        DriftLaunch launch;
        QList<int> heard;  // (memory row, population) pairs, flattened
    };
    // Builds everything anew on each call, clock and store included, so the thread count is the
    // only difference between two outcomes.
    const auto launchOn = [effectif](int threads) {
        Outcome o;
        o.store.numcourbe = 4;
        RandomSource random(replayClock(99));
        // The callback appends to a plain list without a lock, so it must not be called from two
        // threads at once, and it refers to the local outcome, which is why it may not be kept
        // after the launch returns.
        o.launch = runPopulations(200, 120, effectif, 0.3, random, o.store,
                                  [&o](int row, const DriftResult &, int population) { o.heard << row << population; },
                                  Forces{1, 0.98, 0.96, 1e-4, 1e-4}, threads);
        return o;
    };
    const Outcome one = launchOn(1), four = launchOn(4);
    QCOMPARE(four.launch.trajectories.populations(), 200);
    // Frequencies are compared with == inside a QVERIFY2 because QCOMPARE accepts doubles that
    // differ by a tiny relative amount, while here they must be identical.
    for (int i = 0; i < 200; ++i)
        for (int g = 0; g <= 120; ++g)
            QVERIFY2(four.launch.trajectories.at(i, g) == one.launch.trajectories.at(i, g),
                     qPrintable(QStringLiteral("population %1, generation %2").arg(i).arg(g)));
    // The bound is inclusive: row 0 is checked as well as the memory rows 1 to kMemoryRows.
    for (int r = 0; r <= CurveStore::kMemoryRows; ++r)
        for (int g = 0; g <= 120; ++g)
            QVERIFY(four.store.courbes[r][g] == one.store.courbes[r][g]);
    QCOMPARE(four.store.numcourbe, one.store.numcourbe);
    // Compares the order of the calls as well as their content, so runs must be reported in launch
    // order however the threads finished.
    QCOMPARE(four.heard, one.heard);
    QCOMPARE(four.launch.tally.fixed, one.launch.tally.fixed);
    QCOMPARE(four.launch.tally.lost, one.launch.tally.lost);
    QCOMPARE(four.launch.tally.bothPresent, one.launch.tally.bothPresent);
    QCOMPARE(four.launch.last.finalP, one.launch.last.finalP);
}

void TestDriftPopulations::lastTenFillTheMemoryRows()
{
    // 25 populations from row 3: the last ten go to rows 3..10, 1, 2 in
    // launch order, the 25th being the newest curve; each is the single run
    // of its turn on the clock.
    RandomSource launchRandom(replayClock(5)), singleRandom(replayClock(5));
    CurveStore store, singles;
    store.numcourbe = singles.numcourbe = 3;
    QList<int> heard;
    const DriftLaunch launch = runPopulations(25, 100, 20, 0.5, launchRandom, store,
                                              [&heard](int row, const DriftResult &, int population) {
                                                  heard << row << population;
                                              });
    // Pairs of row and population, populations counted from 0: the last ten of 25 are 15 to 24.
    // The first fifteen are not reported and take no row.
    QCOMPARE(heard, (QList<int>{3, 15, 4, 16, 5, 17, 6, 18, 7, 19, 8, 20, 9, 21, 10, 22, 1, 23, 2, 24}));
    // Ten curves go once round the ten rows, so the next row is again the one the launch started
    // from.
    QCOMPARE(store.numcourbe, 3);
    // All 25 runs are replayed, even the fifteen that have no memory row, because each one moves
    // the clock on to where the next must start.
    for (int i = 0; i < 25; ++i) {
        // A new store per run, so that its row 0 holds just this run's curve.
        CurveStore single;
        single.numcourbe = 1;
        runDrift(100, 20, 0.5, singleRandom, single);
        for (int g = 0; g <= 100; ++g)
            QVERIFY(launch.trajectories.at(i, g) == single.courbes[0][g]);
        // Maps a population to its row: 15 gives (0 + 2) % 10 + 1 = 3, 22 gives (7 + 2) % 10 + 1 =
        // 10, and 23 wraps to (8 + 2) % 10 + 1 = 1.
        if (i >= 15)
            for (int g = 0; g <= 100; ++g)
                QVERIFY(store.courbes[(i - 15 + 2) % 10 + 1][g] == single.courbes[0][g]);
    }
    // Row 0 repeats the newest curve, here that of population 24, which also sits in row 2.
    for (int g = 0; g <= 100; ++g)
        QVERIFY(store.courbes[0][g] == launch.trajectories.at(24, g));
}

void TestDriftPopulations::cancelledLaunchGivesNothing()
{
    DriftPlan plan{50, 100, 100, 0.5};
    RandomSource random(replayClock(8));
    // The seeds are drawn before any history is computed, and computeLaunch only reads them, so
    // both launches below can use the same vector.
    const std::vector<uint32_t> seeds = launchSeeds(random, plan.populations, plan.generations);
    LaunchControl control;
    // Cancelled before the launch begins, so the result does not depend on how fast the threads
    // are. An empty optional is expected, not a partly filled set of trajectories.
    control.cancel = true;
    QVERIFY(!computeLaunch(plan, seeds, 2, &control));
    LaunchControl open;
    const std::optional<DriftTrajectories> done = computeLaunch(plan, seeds, 2, &open);
    QVERIFY(done);
    // An uncancelled launch ends with its progress count equal to the number of populations.
    QCOMPARE(open.populationsDone.load(), 50);
}

void TestDriftPopulations::steppedLaunchIsEachHistoryAlone_data()
{
    QTest::addColumn<int>("effectif");
    QTest::addColumn<bool>("forces");
    QTest::addColumn<int>("populations");
    QTest::addColumn<quint64>("digest");
    // The digests are those of the launch that computed each population's
    // whole history in turn, before all populations advanced together. Under
    // mutation, 1000 populations of 16 hold a loss that began after an
    // earlier one was undone: their loss generation is the later one.
    const struct {
        int effectif;
        bool forces;
        int populations;
        // Each digest holds only for the inputs fixed in the test: clock start 77, 60 generations,
        // the starting frequency chosen from the size, and the values of the forces. Changing one
        // of them makes the whole table invalid.
        quint64 digest;
    } rows[] = {
        {16, false, 1, 0xabed576465f6749e}, {16, false, 2, 0x2c41cd417db1093f},
        {16, false, 3, 0xc098b8b630a1acbf}, {16, false, 7, 0xa013777e24a79587},
        {16, false, 1000, 0xe028e95f8dc6349c}, {16, true, 1, 0xa3f45a14a78d2d97},
        {16, true, 2, 0x501e3176c021cc66}, {16, true, 3, 0x127cae3f7b00f80a},
        {16, true, 7, 0x7971fea6f32e52d4}, {16, true, 1000, 0xb2456483a6282081},
        {1000, false, 1, 0x2074969599f41240}, {1000, false, 2, 0xbd2f958fe5d8ee0e},
        {1000, false, 3, 0xad5cd04dfef21d12}, {1000, false, 7, 0xfecedcc0e54e1f0a},
        {1000, false, 1000, 0xf22b9960ecc70d2c}, {1000, true, 1, 0xdcc3f4521f2a8bac},
        {1000, true, 2, 0x3ad621e488ed2686}, {1000, true, 3, 0x93adf4ecda87624d},
        {1000, true, 7, 0xfdda22ace7b05a7f}, {1000, true, 1000, 0x6288012d032b9131},
        {100'000, false, 1, 0x5236f5e0e935be7c}, {100'000, false, 2, 0xa4c4355df57b5130},
        {100'000, false, 3, 0x005f2825face078d}, {100'000, false, 7, 0x3532ff7b8e088972},
        {100'000, false, 1000, 0x7128ed286bf92fce}, {100'000, true, 1, 0x7fedc4e5c93b2ccf},
        {100'000, true, 2, 0x7471f573f2145ec6}, {100'000, true, 3, 0xd39960fd54722ba6},
        {100'000, true, 7, 0x34c2b70f0f2db37b}, {100'000, true, 1000, 0xa303c9b5f4c5cd7f},
        {10'000'000, false, 1, 0xadd271827769be47}, {10'000'000, false, 2, 0x7bb33ad69f390441},
        {10'000'000, false, 3, 0xaf2d8b7ea2d57f86}, {10'000'000, false, 7, 0xf3fb8f3e34a76bbd},
        {10'000'000, false, 1000, 0x5fbf4e37d0c5a710}, {10'000'000, true, 1, 0xa0d5025a92437a52},
        {10'000'000, true, 2, 0xf3029b83090e0a0c}, {10'000'000, true, 3, 0xf2897402283929f3},
        {10'000'000, true, 7, 0x33cb9722c0d0ebb6}, {10'000'000, true, 1000, 0xac863ed407e956ed},
    };
    // Forty rows, from four sizes, with and without forces, and five numbers of populations. The
    // name tells which side of kGeneByGeneMaxEffectif the size lies on, so a failure points to one
    // way of drawing.
    for (const auto &r : rows)
        QTest::addRow("%s N %d, %d populations%s", r.effectif > kGeneByGeneMaxEffectif ? "binomial" : "per gene",
                      r.effectif, r.populations, r.forces ? ", forces" : "")
            << r.effectif << r.forces << r.populations << r.digest;
}

void TestDriftPopulations::steppedLaunchIsEachHistoryAlone()
{
    // All populations advance together on 1, 2 or 4 threads, one generation
    // or a tenth of the history at a time; each history is, bit for bit, the
    // one drawn alone from its own seeds.
    QFETCH(int, effectif);
    QFETCH(bool, forces);
    QFETCH(int, populations);
    constexpr int generations = 60;
    // The starting frequency depends on the size: 0.5 for 16, 0.3 for the larger ones. The digests
    // were taken with this choice.
    DriftPlan plan{populations, generations, effectif, effectif == 16 ? 0.5 : 0.3,
                   forces ? Forces{1, 0.98, 0.96, 1e-4, 1e-4} : Forces{}};
    RandomSource random(replayClock(77));
    const std::vector<uint32_t> seeds = launchSeeds(random, populations, generations);
    DriftTrajectories alone(populations, generations);
    // Population i owns the block of seeds that begins at i * generations: population 2 reads
    // seeds 120 to 179. The call writes the curve through the pointer and returns the rest of the
    // result, so both parts of the entry get filled.
    for (int i = 0; i < populations; ++i)
        alone.result(i) = driftTrajectory(lcg::bestKernel(), generations, plan.effectif, plan.f0, plan.forces,
                                          seeds.data() + size_t(i) * generations, alone.curve(i));
    // Checked before any stepped launch: a failure here lies in the seeds or in driftTrajectory,
    // one further down in the way computeLaunch advances the populations.
    QTEST(digestOf(alone), "digest");
    // The six launches reuse the same plan and seeds; only the thread count and generationsPerStep
    // change, and neither may show in the result.
    for (const auto &[threads, perStep] : {std::pair{1, 0}, {2, 0}, {4, 0}, {1, 1}, {2, 1}, {4, 1}}) {
        plan.generationsPerStep = perStep;
        const std::optional<DriftTrajectories> launch = computeLaunch(plan, seeds, threads);
        QVERIFY(launch);
        for (int i = 0; i < populations; ++i) {
            const QByteArray where = QByteArray::number(threads) + " threads, " + QByteArray::number(perStep)
                                     + " generations a step, population " + QByteArray::number(i);
            // Reads each frequency both through at() and through record(), so the two ways in must
            // agree with each other as well as with the history drawn alone.
            for (int g = 0; g <= generations; ++g)
                QVERIFY2(launch->at(i, g) == alone.at(i, g) && launch->record(i, g).frequency == alone.at(i, g),
                         where + ", generation " + QByteArray::number(g));
            QVERIFY2(launch->result(i).initialP == plan.f0 && launch->result(i).finalP == alone.result(i).finalP
                         && launch->result(i).lossGeneration == alone.result(i).lossGeneration
                         && launch->result(i).allele1Lost == alone.result(i).allele1Lost,
                     where);
        }
    }
}

void TestDriftPopulations::stepsFollowOneAnother_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("threads");
    // Includes cases with fewer items than threads, such as 1 item on 4 threads, where some
    // threads have nothing to do in a step.
    for (int items : {1, 3, 7, 1000})
        for (int threads : {1, 2, 4})
            QTest::addRow("%d items, %d threads", items, threads) << items << threads;
}

void TestDriftPopulations::stepsFollowOneAnother()
{
    // Each item is stored once a step, from what its previous step stored,
    // and afterStep runs once every item of its step is stored, while nothing
    // is being stored.
    QFETCH(int, items);
    QFETCH(int, threads);
    constexpr int steps = 50;
    // stepsDone[s][i]: item i's count of steps done, as step s left it.
    std::vector<std::vector<int>> stepsDone(steps + 1, std::vector<int>(size_t(items), 0));
    // Faults are counted and compared at the end because the lambdas may run on other threads, and
    // because QVERIFY leaves by a bare return, which a lambda returning bool cannot contain.
    std::atomic<int> storing{0}, faults{0};
    QList<int> after;
    // Step s reads row s, written by the step before, and stores into row s + 1. Item i at step 3
    // must read 3 and store 4; a smaller number means that it started before its previous step was
    // stored.
    const StepWork work = [&](int step, int i, ItemCommit &commit) {
        const int before = stepsDone[size_t(step)][size_t(i)];
        commit([&] {
            ++storing;
            if (before != step)
                ++faults;
            stepsDone[size_t(step) + 1][size_t(i)] = before + 1;
            --storing;
        });
    };
    const AfterStep afterStep = [&](int step) {
        const std::vector<int> &done = stepsDone[size_t(step) + 1];
        // Both conditions matter: no store is still in progress, and all items of the row carry
        // the new count. After step 0, row 1 must hold nothing but ones.
        if (storing != 0 || std::count(done.begin(), done.end(), step + 1) != items)
            ++faults;
        // A plain list without a lock: it relies on afterStep being called for one step at a time.
        after << step;
        return true;
    };
    // The return value is the number of steps completed, not the index of the last one: 50 here,
    // for steps 0 to 49.
    QCOMPARE(runInSteps(steps, items, threads, work, afterStep), steps);
    QCOMPARE(faults.load(), 0);
    QList<int> everyStep;
    for (int s = 0; s < steps; ++s)
        everyStep << s;
    // Catches a step that was announced twice, left out or out of order, which the fault count
    // alone could miss.
    QCOMPARE(after, everyStep);
}

void TestDriftPopulations::anItemHeldBackIsDoneByAnother()
{
    // Item 0 of step 2 stalls its thread until the step is stored: another
    // thread does it meanwhile, and the late result is not stored.
    std::atomic<bool> stepStored{false};
    std::atomic<int> firstWork{0}, stores{0}, lateStores{0};
    const StepWork work = [&](int step, int i, ItemCommit &commit) {
        // The counter is reached only for item 0 of step 2, thanks to the short circuit, and only
        // the first thread to take that item is held back. The second one finds 1 and goes
        // straight on.
        const bool heldBack = step == 2 && i == 0 && firstWork++ == 0;
        // Waits for something that can only happen once another thread has done this item. It
        // therefore needs at least two threads, and if the item were not handed out again the test
        // would hang instead of failing.
        while (heldBack && !stepStored)
            std::this_thread::yield();
        // commit returns whether the result was stored. It stands first in the condition so that
        // it is called for each item, held back or not; for the late one it must return false
        // without running its function.
        if (commit([&] { ++stores; }) && heldBack)
            ++lateStores;
    };
    const AfterStep afterStep = [&](int step) {
        if (step == 2)
            stepStored = true;
        return true;
    };
    QCOMPARE(runInSteps(5, 4, 2, work, afterStep), 5);
    // One store per item and step, 20 in all: the item that was worked on twice is still stored
    // once.
    QCOMPARE(stores.load(), 5 * 4);
    // The stalled call and one replacement; the item is not handed out a third time.
    QCOMPARE(firstWork.load(), 2);
    QCOMPARE(lateStores.load(), 0);
}

void TestDriftPopulations::afterStepStopsTheSteps()
{
    // Stopped after step 4: five steps done, nothing of the sixth begun.
    std::atomic<int> latest{-1};
    const StepWork work = [&latest](int step, int, ItemCommit &commit) {
        // One atomic maximum: a load then a store could put back an older step.
        int seen = latest.load();
        // When the exchange fails, compare_exchange_weak puts the current value into seen, so the
        // loop either tries again with it or stops because another thread has already recorded
        // this step or a later one.
        while (seen < step && !latest.compare_exchange_weak(seen, step)) {
        }
        commit([] {});
    };
    // afterStep answers false at step 4, which still counts as done: steps 0 to 4 make five out of
    // the 20 asked for.
    QCOMPARE(runInSteps(20, 100, 2, work, [](int step) { return step != 4; }), 5);
    // No item of step 5 was even started, so the decision of afterStep must be known before the
    // next step's work is handed out.
    QCOMPARE(latest.load(), 4);
}

void TestDriftPopulations::failureReachesTheCaller_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<bool>("inWork");
    for (int threads : {1, 2, 4}) {
        QTest::addRow("work, %d threads", threads) << threads << true;
        QTest::addRow("after a step, %d threads", threads) << threads << false;
    }
}

void TestDriftPopulations::failureReachesTheCaller()
{
    // A failure at step 3 ends the steps there and is thrown by runInSteps.
    QFETCH(int, threads);
    QFETCH(bool, inWork);
    std::atomic<int> latest{-1};
    const StepWork work = [&](int step, int i, ItemCommit &commit) {
        latest = std::max(latest.load(), step);
        // The failing item lies in the middle of the 100, so other items of the same step are
        // there both before and after it.
        if (inWork && step == 3 && i == 50)
            throw std::runtime_error("item 50");
        commit([] {});
    };
    const AfterStep afterStep = [&](int step) {
        if (!inWork && step == 3)
            throw std::runtime_error("after step 3");
        return true;
    };
    // An exception that escapes a std::thread ends the program, so runInSteps has to catch it on
    // the thread where it occurs and throw it again to its caller, with its type kept.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, runInSteps(20, 100, threads, work, afterStep));
    QCOMPARE(latest.load(), 3);
}

void TestDriftPopulations::tallyAtAGeneration()
{
    // Three hand-made histories: fixed at 2, lost at 3, still present.
    DriftTrajectories t(3, 4);
    // Five values per history for generations 0 to 4. They are sums of powers of two, so they are
    // stored exactly and an exact test for 0 and 1 can be applied.
    const double histories[3][5] = {{0.5, 0.75, 1, 1, 1}, {0.5, 0.25, 0.25, 0, 0}, {0.5, 0.5, 0.25, 0.5, 0.75}};
    // Only the curves are filled, not the results, so a tally at a generation has to come from the
    // frequencies themselves.
    for (int i = 0; i < 3; ++i)
        std::copy(histories[i], histories[i] + 5, t.curve(i));
    const struct {
        int generation, fixed, lost, present;
    } expected[] = {{0, 0, 0, 3}, {2, 1, 0, 2}, {3, 1, 1, 1}, {4, 1, 1, 1}};
    // At generation 2 only the first history has ended, so the tally is 1 fixed, 0 lost, 2
    // present; the second reaches 0 at generation 3 and moves from present to lost.
    for (const auto &e : expected) {
        const DriftTally tally = t.tallyAt(e.generation);
        QCOMPARE(tally.populations, 3);
        QCOMPARE(tally.fixed, e.fixed);
        QCOMPARE(tally.lost, e.lost);
        QCOMPARE(tally.bothPresent, e.present);
    }
}

void TestDriftPopulations::summaryOfHandMadeHistories()
{
    // Fixed at 2, lost at 3, still present, lost at 2; values by hand.
    DriftTrajectories t(4, 4);
    const double histories[4][5] = {
        {0.5, 0.75, 1, 1, 1}, {0.5, 0.25, 0.25, 0, 0}, {0.5, 0.5, 0.25, 0.5, 0.75}, {0.5, 0.25, 0, 0, 0}};
    for (int i = 0; i < 4; ++i)
        std::copy(histories[i], histories[i] + 5, t.curve(i));
    // At generation 4 the losses at 3 and 2 average 2.5, and the one open history gives 2 * 0.75 *
    // 0.25 / 4 = 0.09375: heterozygosity is averaged over all four populations, with ended ones
    // counting 0. At generation 0 nothing has ended and the mean times are 0, not the result of a
    // division by zero.
    const struct {
        int generation, fixed, lost, present, fixations;
        double meanFixation;
        int losses;
        double meanLoss, heterozygosity;
    } expected[] = {
        {0, 0, 0, 4, 0, 0, 0, 0, 0.5},
        {2, 1, 1, 2, 1, 2, 1, 2, (2 * 0.25 * 0.75 + 2 * 0.25 * 0.75) / 4},
        {4, 1, 2, 1, 1, 2, 2, 2.5, 2 * 0.75 * 0.25 / 4},
    };
    for (const auto &e : expected) {
        // A summary takes in only what has happened up to its generation: at 2 it knows one loss,
        // although the histories hold another at 3.
        const PopulationSummary s = summarizePopulations(t, e.generation);
        const QByteArray at = QByteArray::number(e.generation);
        QVERIFY2(s.generation == e.generation, at);
        QVERIFY2(s.tally.fixed == e.fixed && s.tally.lost == e.lost && s.tally.bothPresent == e.present, at);
        QVERIFY2(s.fixations == e.fixations && s.meanFixationGeneration == e.meanFixation, at);
        QVERIFY2(s.losses == e.losses && s.meanLossGeneration == e.meanLoss, at);
        QVERIFY2(s.meanHeterozygosity == e.heterozygosity, at);
    }
}

void TestDriftPopulations::neutralTheory_data()
{
    QTest::addColumn<int>("effectif");
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("fixation");
    QTest::addColumn<double>("loss");
    // Values computed by hand (64 ln 2, 3600 ln(10/9), 40 ln 10 / 0.9), and
    // the limits 4N and 0 at the ends.
    QTest::newRow("Buri, N 16, 1/2") << 16 << 0.5 << 44.3614195558365 << 44.3614195558365;
    // Traced for N = 100 and p = 0.1: fixation is 400 * 0.9 * ln(10/9) / 0.1 = 379.30 generations,
    // loss is 400 * 0.1 * ln(10) / 0.9 = 102.34.
    QTest::newRow("N 100, 0.1") << 100 << 0.1 << 379.2978563681746 << 102.33711524417978;
    // At p = 0 the fixation formula becomes 0 / 0, and at p = 1 the loss formula does, so both
    // ends must be handled apart to give the limit 4N.
    QTest::newRow("N 100, 0") << 100 << 0.0 << 400.0 << 0.0;
    QTest::newRow("N 100, 1") << 100 << 1.0 << 0.0 << 400.0;
    // One copy in 2 x 10^7 genes: ln(1 - p) must not lose its digits.
    QTest::newRow("N 1e7, one copy") << 10'000'000 << 0.5e-7 << 4e7 * (1 - 0.25e-7)
                                        << 4e7 * 0.5e-7 * std::log(2e7) / (1 - 0.5e-7);
}

void TestDriftPopulations::neutralTheory()
{
    QFETCH(int, effectif);
    QFETCH(double, p);
    QFETCH(double, fixation);
    QFETCH(double, loss);
    // Relative tolerance for values above 1, absolute below, so that an expected 0 can be met. For
    // one copy in 2 x 10^7 genes, the correction 0.25e-7 in the expected fixation time is larger
    // than 1e-9, so leaving it out would be noticed.
    const auto close = [](double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); };
    QVERIFY2(close(kimuraOhtaFixationTime(effectif, p), fixation),
             qPrintable(QString::number(kimuraOhtaFixationTime(effectif, p), 'g', 17)));
    QVERIFY2(close(kimuraOhtaLossTime(effectif, p), loss),
             qPrintable(QString::number(kimuraOhtaLossTime(effectif, p), 'g', 17)));
    // Buri's 16 flies from 1/2: 0.5 (31/32)^19 after 19 generations, by hand.
    QVERIFY(close(expectedHeterozygosity(0.5, 16, 19), 0.27352221144935407));
}

void TestDriftPopulations::buriExperimentFollowsTheChain()
{
    // Buri's flies: N = 16, f0 = 1/2, 1000 populations. At generation 19 the
    // exact chain gives 0.117 fixed and 0.117 lost (rounded); the launch's
    // shares lie within 4 standard errors sqrt(s (1 - s) / 1000) of the
    // chain's, and the whole distribution of counts agrees with it (chi-square
    // over classes of at least 5 expected populations, below the 0.1 %
    // quantile). The clock replays.
    WrightFisherChain chain(16, 0.5, Forces{});
    // The chain starts at generation 0, so 19 steps bring it to the generation at which the launch
    // is read.
    for (int g = 0; g < 19; ++g)
        chain.step();
    QCOMPARE(std::round(chain.shareFixed() * 1000) / 1000, 0.117);
    QCOMPARE(std::round(chain.shareLost() * 1000) / 1000, 0.117);

    RandomSource random(replayClock(1955));
    CurveStore store;
    store.numcourbe = 1;
    const DriftLaunch launch = runPopulations(1000, 100, 16, 0.5, random, store);
    const DriftTally tally = launch.trajectories.tallyAt(19);
    // With a share of 0.117 the standard error is sqrt(0.117 * 0.883 / 1000), about 0.010, so the
    // measured share may be about 0.04 away on either side.
    for (const auto &[measured, expected] : {std::pair{tally.fixed / 1000.0, chain.shareFixed()},
                                             std::pair{tally.lost / 1000.0, chain.shareLost()}})
        QVERIFY2(std::abs(measured - expected) < 4 * std::sqrt(expected * (1 - expected) / 1000),
                 qPrintable(QStringLiteral("share %1, chain %2").arg(measured).arg(expected)));

    // One place for each possible number of copies among the 2N = 32 genes, 0 to 32 inclusive.
    std::vector<int> counts(33);
    // A frequency times 32 is a whole number of copies, 0.5 giving 16; rounding keeps a tiny
    // floating-point error from dropping a count into the place below.
    for (int i = 0; i < 1000; ++i)
        ++counts[size_t(std::lround(launch.trajectories.at(i, 19) * 32))];
    double chiSquare = 0, expectedInClass = 0;
    int observedInClass = 0, classes = 0;
    for (int k = 0; k <= 32; ++k) {
        // Neighbouring counts are pooled until the class expects at least 5 populations, since the
        // chi-square approximation is poor for smaller ones. Expected and observed must be pooled
        // together and reset together.
        expectedInClass += 1000 * chain.distribution()[size_t(k)];
        observedInClass += counts[size_t(k)];
        // The last count closes its class in any case, so that no population is left out of the
        // sum.
        if (expectedInClass >= 5 || k == 32) {
            chiSquare += (observedInClass - expectedInClass) * (observedInClass - expectedInClass) / expectedInClass;
            expectedInClass = 0;
            observedInClass = 0;
            ++classes;
        }
    }
    // The 0.1 % quantile of chi-square with 32 degrees of freedom is 62.5;
    // there are at most 33 classes here.
    QVERIFY2(classes <= 33 && chiSquare < 62.5, qPrintable(QStringLiteral("chi-square %1 over %2 classes").arg(chiSquare).arg(classes)));
}

void TestDriftPopulations::fixedStartTallies_data()
{
    QTest::addColumn<double>("f0");
    QTest::addColumn<int>("fixed");
    QTest::addColumn<int>("lost");
    QTest::newRow("f0 0") << 0.0 << 0 << 10;
    QTest::newRow("f0 1") << 1.0 << 10 << 0;
}

void TestDriftPopulations::fixedStartTallies()
{
    QFETCH(double, f0);
    RandomSource random(replayClock(7));
    CurveStore store;
    store.numcourbe = 1;
    const DriftLaunch launch = runPopulations(10, 100, 50, f0, random, store);
    QCOMPARE(launch.tally.populations, 10);
    QTEST(launch.tally.fixed, "fixed");
    QTEST(launch.tally.lost, "lost");
    QCOMPARE(launch.tally.bothPresent, 0);
    // A population that starts already lost or fixed gets 1 as its loss generation, not 0, for
    // both starting frequencies.
    QCOMPARE(launch.last.lossGeneration, 1);
    // Ten populations fill rows 1 to 10 and bring the next row back to 1.
    QCOMPARE(store.numcourbe, 1);
    // Without mutation a start at 0 or 1 cannot move, so each row still holds f0 at its last
    // generation.
    for (int r = 1; r <= 10; ++r)
        QCOMPARE(store.courbes[r][100], f0);
}

void TestDriftPopulations::refusesPopulationsOutOfRange_data()
{
    QTest::addColumn<int>("populations");
    QTest::newRow("0") << 0;
    // The first number past the upper end; 1000 itself is launched by other tests here.
    QTest::newRow("1001") << 1001;
    QTest::newRow("negative") << -1;
}

void TestDriftPopulations::refusesPopulationsOutOfRange()
{
    QFETCH(int, populations);
    // The predicate and the launch itself must refuse the same numbers, so both are asked.
    QVERIFY(!populationsAccepted(populations));
    RandomSource random(replayClock(1));
    CurveStore store;
    store.numcourbe = 1;
    // Marks row 1 as empty, so that a launch which wrote a curve before refusing would be seen:
    // holdsCurve(1) would then become true. The row number is checked for the same reason.
    store.courbes[1][0] = CurveStore::kEmptyMark;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, runPopulations(populations, 100, 10, 0.5, random, store));
    QCOMPARE(store.numcourbe, 1);
    QVERIFY(!store.holdsCurve(1));
}

// Runs the slots under a QCoreApplication, so no display is needed. The .moc include below it is
// required because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestDriftPopulations)
#include "tst_drift_populations.moc"
