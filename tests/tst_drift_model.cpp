// The drift run's computation: the random source, the fast count of draws,
// and whole runs recorded into a curve store.
#include "binomialdraw.h"
#include "devroyebinomial.h"
#include "splitmix64.h"
#include "driftrun.h"
#include "lcgcount.h"
#include "lcgkernels.h"
#include "randomsource.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// A replayable clock whose readings are a bijective scramble of start,
// start+1, ...: distinct seeds with no arithmetic pattern. (Evenly spaced
// readings make successive generations' draws correlated, which skews the
// statistics of small populations.) `reads` counts how often it was read.
RandomSource::Clock replayClock(uint32_t start, std::shared_ptr<int> reads = {})
{
    return [next = start, reads]() mutable {
        if (reads)
            ++*reads;
        return uint64_t(RandomSource::scramble(next++));
    };
}

struct NaiveRun {
    std::vector<double> curve;  // columns 0..generations
    int lossGeneration = 0;
    bool allele1Lost = false;
    uint32_t finalState = 0;
};

// The run written draw by draw, straight from the rules: up to N = 10000 a
// draw counts for allele 1 when the new 32-bit state is below
// ceil(p * 2^32); beyond, the count is one binomial sample seeded with the
// generation's reseed, and the generator stays there.
NaiveRun naiveDrift(int generations, int effectif, double f0, RandomSource::Clock clock)
{
    RandomSource random(std::move(clock));
    NaiveRun run;
    run.curve.push_back(f0);
    double p = f0;
    int64_t count = 0;
    for (int i = 1; i <= generations; ++i) {
        random.reseed();
        const long double threshold = std::ceil(static_cast<long double>(p) * 4294967296.0L);
        count = 0;
        if (effectif > 10000)
            count = binomialSample(2 * int64_t(effectif), p, random.state());
        else
            for (int64_t j = 0; j < 2 * int64_t(effectif); ++j)
                if (random.nextState() < threshold)
                    ++count;
        if (run.lossGeneration == 0 && (count == 0 || count == 2 * int64_t(effectif)))
            run.lossGeneration = i;
        p = static_cast<double>(static_cast<long double>(count) / effectif / 2);
        run.curve.push_back(p);
    }
    run.allele1Lost = count == 0;
    run.finalState = random.state();
    return run;
}

// Exact equality of doubles (QCOMPARE on doubles is fuzzy), with both values
// at full precision on failure.
#define COMPARE_EXACT(actual, expected)                                                  \
    QVERIFY2((actual) == (expected),                                                     \
             qPrintable(QStringLiteral("%1 != %2").arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17)))

// Compares count(seed, threshold) with the plain loop over `length` states,
// for seeds and thresholds at the edges: draws below k and frequencies,
// extremes of the unsigned range, and a state the sequence reaches
// (equality must not count). With `pairs`, the pairs of states both below
// (individuals homozygous for allele 1) too.
template <typename CountFn>
void expectReferenceCounts(uint64_t length, CountFn count, bool pairs = false)
{
    const uint32_t seeds[] = {0, 1, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x2545F491u};
    for (uint32_t seed : seeds) {
        std::vector<uint64_t> thresholds;
        for (uint32_t k : {0u, 1u, 5000u, 9999u, 10000u})
            thresholds.push_back(lcg::drawThreshold(10000, k));
        for (double p : {0.3, 1.0 / 3, 0.5e-7})
            thresholds.push_back(::allele1Threshold(p));
        const uint32_t visited = lcg::advance(seed, 5);
        for (uint64_t t : {uint64_t(1), uint64_t(0x80000001u), uint64_t(0xFFFFFFFFu),
                           uint64_t(visited), uint64_t(visited) + 1})
            thresholds.push_back(t);

        for (uint64_t t : thresholds) {
            const lcg::Count expected = lcg::countBelowReference(seed, length, t);
            const lcg::Count fast = count(seed, t);
            const QByteArray where = QStringLiteral("seed %1, threshold %2")
                                         .arg(seed).arg(t).toLatin1();
            QVERIFY2(fast.below == expected.below, where.constData());
            QVERIFY2(fast.state == expected.state, where.constData());
            if (pairs) {
                // The pairs by a loop of its own, over the draws one by one.
                uint64_t both = 0;
                uint32_t state = seed;
                for (uint64_t i = 0; i + 1 < length; i += 2) {
                    const uint32_t first = lcg::step(state);
                    state = lcg::step(first);
                    both += first < t && state < t;
                }
                QVERIFY2(fast.pairsBelow == both, where.constData());
            }
        }
    }
}

CurveStore storeAtRow(int numcourbe)
{
    CurveStore store;
    store.numcourbe = numcourbe;
    return store;
}

} // namespace

Q_DECLARE_METATYPE(lcg::Kernel)
Q_DECLARE_METATYPE(DriftCheck)

class TestDriftModel : public QObject {
    Q_OBJECT

private slots:
    void drawsFromStateZero();
    void reseedKeepsLowBitsOfClock();
    void thresholdMatchesDrawRule();
    void fastCountEqualsReference_data();
    void fastCountEqualsReference();
    void spacedLanesEqualReference_data();
    void spacedLanesEqualReference();
    void kernelNamed_data();
    void kernelNamed();
    void allele1Threshold_data();
    void allele1Threshold();
    void validateDrift_data();
    void validateDrift();
    void generationsFor();
    void runMatchesDrawByDraw_data();
    void runMatchesDrawByDraw();
    void replayedRunIsReproducible();
    void recordsIntoStore();
    void fixedStartIsLostAtOnce_data();
    void fixedStartIsLostAtOnce();
    void effectifOneGivesHalves();
    void refusesInputsOutOfRange();
    void followsWrightFisherStatistics();
    void newMutationSurvivesAsTheoryPredicts_data();
    void newMutationSurvivesAsTheoryPredicts();
    void binomialSampleMoments_data();
    void binomialSampleMoments();
    void binomialSampleEnds();
    void devroyeDrawsAsTheDesktopLibrary();
    void drawnFrequencyAsExtendedQuotient();
    void largePopulationFollowsWrightFisher();
    void programClockGivesUnbiasedFixation();
    void programClockNeverRepeatsASeed();
    void lossShowsInTheFrequency_data();
    void lossShowsInTheFrequency();
    void historyResultOfHandMadeCurves();
};

void TestDriftModel::drawsFromStateZero()
{
    RandomSource random(replayClock(0), 0);
    QList<uint32_t> draws;
    for (int i = 0; i < 5; ++i)
        draws << random.drawBelow(10000);
    QCOMPARE(draws, (QList<uint32_t>{0, 313, 8610, 2025, 2729}));
}

void TestDriftModel::reseedKeepsLowBitsOfClock()
{
    RandomSource random([] { return uint64_t(0x1234567890ABCDEFull); }, 7);
    random.reseed();
    QCOMPARE(random.state(), 0x90ABCDEFu);
}

void TestDriftModel::thresholdMatchesDrawRule()
{
    // For every k, the states just below and at the threshold fall on either
    // side of "draw < k".
    const auto draw = [](uint64_t s) { return (10000u * s) >> 32; };
    for (uint32_t k = 0; k <= 10000; ++k) {
        const uint64_t t = lcg::drawThreshold(10000, k);
        QVERIFY(t <= lcg::kAllStates);
        if (t > 0 && draw(t - 1) >= k)
            QFAIL(qPrintable(QStringLiteral("k %1: state below threshold draws %2").arg(k).arg(draw(t - 1))));
        if (t < lcg::kAllStates && draw(t) < k)
            QFAIL(qPrintable(QStringLiteral("k %1: threshold state draws %2").arg(k).arg(draw(t))));
    }
    QCOMPARE(lcg::drawThreshold(10000, 0), uint64_t(0));
    QCOMPARE(lcg::drawThreshold(10000, 5000), uint64_t(1) << 31);
    QCOMPARE(lcg::drawThreshold(10000, 10000), lcg::kAllStates);
}

void TestDriftModel::fastCountEqualsReference_data()
{
    QTest::addColumn<lcg::Kernel>("kernel");
    QTest::addColumn<qulonglong>("length");
    QTest::addColumn<bool>("pairs");
    const struct {
        lcg::Kernel kernel;
        const char *name;
    } kernels[] = {{lcg::Kernel::Portable, "portable"},
                   {lcg::Kernel::Avx2, "avx2"},
                   {lcg::Kernel::Avx512, "avx512"}};
    // Short counts and those around each layout's lane count: the
    // shortest spacing of each order (16, 32, 128, 1024, 2^15), the vector
    // kernels' consecutive lanes (32, 64) and four blocks of 2^15, from
    // which they take spaced lanes; classroom sizes; and a long odd length.
    const qulonglong lengths[] = {0,     1,     2,     3,     7,      8,      9,      15,    16,    17,
                                  31,    32,    33,    63,    64,     65,     127,    128,   129,   200,
                                  255,   256,   257,   1023,  1024,   1025,   2000,   20000, 32767, 32768,
                                  32769, 65537, 131071, 131072, 131169, 300007};
    for (const auto &k : kernels)
        for (qulonglong n : lengths)
            QTest::addRow("%s n=%llu", k.name, n) << k.kernel << n << false;
    // The same lengths counting the pairs of genes homozygous for allele 1
    // (odd ones leave their last gene alone).
    for (const auto &k : kernels)
        for (qulonglong n : lengths)
            QTest::addRow("%s pairs n=%llu", k.name, n) << k.kernel << n << true;
}

void TestDriftModel::fastCountEqualsReference()
{
    QFETCH(lcg::Kernel, kernel);
    QFETCH(qulonglong, length);
    QFETCH(bool, pairs);
    if (!lcg::kernelAvailable(kernel))
        QSKIP("kernel not supported by this CPU");

    expectReferenceCounts(
        length,
        [&](uint32_t seed, uint64_t t) {
            return lcg::countBelowWith(kernel, seed, length, t, pairs ? lcg::Pairs::Counted : lcg::Pairs::Ignored);
        },
        pairs);
}

void TestDriftModel::spacedLanesEqualReference_data()
{
    QTest::addColumn<lcg::Kernel>("kernel");
    QTest::addColumn<uint>("spacing");
    QTest::addColumn<qulonglong>("length");
    QTest::addColumn<bool>("pairs");
    const lcg::Kernel kernels[] = {lcg::Kernel::Portable, lcg::Kernel::Avx2, lcg::Kernel::Avx512};
    // Spacings of every order (16 and 48: five additions a step; 32, 64:
    // four; 128, 192: three; 1024, 2048, 3072: two; 2^15: one), whole
    // steps, and longer lanes filling some groups and splitting one.
    const uint spacings[] = {16, 32, 48, 64, 128, 192, 1024, 2048, 3072, 32768};
    for (lcg::Kernel kernel : kernels)
        for (uint spacing : spacings) {
            if (spacing % uint(lcg::detail::groupOf(kernel)) != 0)
                continue;
            for (qulonglong length : {qulonglong(spacing), qulonglong(spacing) + 1, 2ull * spacing + 77,
                                      7ull * spacing + spacing / 2 + 3, 40ull * spacing - 1})
                QTest::addRow("%s spacing %u n=%llu", lcg::kernelName(kernel), spacing, length)
                    << kernel << spacing << length << false;
            // Pairs need an even count: whole steps, longer lanes filling
            // some groups and splitting one, in both lane orders of SSE2's
            // products (odd and even numbers of groups).
            for (qulonglong length : {qulonglong(spacing), qulonglong(spacing) + 2, 2ull * spacing + 78,
                                      7ull * spacing + spacing / 2 + 4, 40ull * spacing - 2})
                QTest::addRow("%s pairs spacing %u n=%llu", lcg::kernelName(kernel), spacing, length)
                    << kernel << spacing << length << true;
        }
}

// Each kernel's spaced lanes at spacings that the choice of layout may never
// take, against the plain loop.
void TestDriftModel::spacedLanesEqualReference()
{
    QFETCH(lcg::Kernel, kernel);
    QFETCH(uint, spacing);
    QFETCH(qulonglong, length);
    QFETCH(bool, pairs);
    if (!lcg::kernelAvailable(kernel))
        QSKIP("kernel not supported by this CPU");

    const lcg::detail::Spaced lanes = lcg::detail::spacedLanes(length, spacing);
    expectReferenceCounts(
        length,
        [&](uint32_t seed, uint64_t t) -> lcg::Count {
            // The kernels take thresholds strictly between 0 and 2^32.
            if (t == 0 || t >= lcg::kAllStates)
                return lcg::countPairsReference(seed, length, t);
            const lcg::detail::LaneTally tally = lcg::detail::countSpacedWith(kernel, seed, lanes, uint32_t(t), pairs);
            return {tally.below, lcg::advance(seed, length), tally.pairs};
        },
        pairs);
}

void TestDriftModel::kernelNamed_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<bool>("names");
    QTest::addColumn<lcg::Kernel>("kernel");
    QTest::newRow("portable") << QByteArray("portable") << true << lcg::Kernel::Portable;
    QTest::newRow("avx2") << QByteArray("avx2") << true << lcg::Kernel::Avx2;
    QTest::newRow("avx512") << QByteArray("avx512") << true << lcg::Kernel::Avx512;
    // Only the exact lower-case names force a kernel.
    QTest::newRow("empty") << QByteArray("") << false << lcg::Kernel::Portable;
    QTest::newRow("upper case") << QByteArray("AVX2") << false << lcg::Kernel::Avx2;
    QTest::newRow("other") << QByteArray("sse2") << false << lcg::Kernel::Portable;
}

void TestDriftModel::kernelNamed()
{
    QFETCH(QByteArray, setting);
    QFETCH(bool, names);
    QFETCH(lcg::Kernel, kernel);
    lcg::Kernel fastest = lcg::Kernel::Portable;
    for (lcg::Kernel k : {lcg::Kernel::Avx2, lcg::Kernel::Avx512})
        if (lcg::kernelAvailable(k))
            fastest = k;
    QCOMPARE(lcg::kernelNamed(nullptr), fastest);
    // A kernel this CPU lacks is never forced: it would crash.
    const lcg::Kernel expected = names && lcg::kernelAvailable(kernel) ? kernel : fastest;
    QCOMPARE(lcg::kernelNamed(setting.constData()), expected);
    if (names)
        QCOMPARE(QByteArray(lcg::kernelName(kernel)), setting);
}

void TestDriftModel::allele1Threshold_data()
{
    QTest::addColumn<double>("p");
    QTest::addColumn<qulonglong>("threshold");
    const qulonglong all = qulonglong(1) << 32;
    // ceil(p * 2^32) at every N: 1e-5 is no longer rounded up to a
    // ten-thousandth (ceil(2^32 / 10000) = 429497), nor 0.1 to 1001 of
    // 10000 draws (429926227): 0.1 * 2^32 = 429496729.6.
    QTest::newRow("1e-5") << 1e-5 << qulonglong(42950);
    QTest::newRow("0.1") << 0.1 << qulonglong(429496730);
    // The double nearest 0.3 lies below it, yet above 1288490188.
    QTest::newRow("0.3") << 0.3 << qulonglong(1288490189);
    // A state equal to the threshold does not count: exactly half of them.
    QTest::newRow("0.5") << 0.5 << (qulonglong(1) << 31);
    QTest::newRow("one gene of 2e7") << 0.5e-7 << qulonglong(215);
    QTest::newRow("one gene of 2000") << 1.0 / 2000 << qulonglong(2147484);
    QTest::newRow("0") << 0.0 << qulonglong(0);
    QTest::newRow("smallest positive") << std::numeric_limits<double>::denorm_min() << qulonglong(1);
    QTest::newRow("just below 1") << std::nextafter(1.0, 0.0) << all;
    QTest::newRow("1") << 1.0 << all;
}

void TestDriftModel::allele1Threshold()
{
    QFETCH(double, p);
    QFETCH(qulonglong, threshold);
    QCOMPARE(qulonglong(::allele1Threshold(p)), threshold);
}

void TestDriftModel::validateDrift_data()
{
    QTest::addColumn<int>("nbgen");
    QTest::addColumn<int>("effectif");
    QTest::addColumn<double>("f0");
    QTest::addColumn<DriftCheck>("check");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("typical") << 100 << 50 << 0.5 << DriftCheck::Accepted;
    QTest::newRow("smallest") << 1 << 1 << 0.0 << DriftCheck::Accepted;
    QTest::newRow("largest") << 200 << 10'000'000 << 1.0 << DriftCheck::Accepted;
    QTest::newRow("nbgen 0") << 0 << 50 << 0.5 << DriftCheck::NbgenOutOfRange;
    QTest::newRow("nbgen 201") << 201 << 50 << 0.5 << DriftCheck::NbgenOutOfRange;
    QTest::newRow("effectif 0") << 100 << 0 << 0.5 << DriftCheck::EffectifOutOfRange;
    QTest::newRow("effectif negative") << 100 << -3 << 0.5 << DriftCheck::EffectifOutOfRange;
    QTest::newRow("effectif 1e7+1") << 100 << 10'000'001 << 0.5 << DriftCheck::EffectifOutOfRange;
    QTest::newRow("f0 below 0") << 100 << 50 << -1e-300 << DriftCheck::F0OutOfRange;
    QTest::newRow("f0 above 1") << 100 << 50 << std::nextafter(1.0, 2.0) << DriftCheck::F0OutOfRange;
    QTest::newRow("f0 NaN") << 100 << 50 << nan << DriftCheck::F0OutOfRange;
    QTest::newRow("nbgen reported first") << 0 << 0 << 2.0 << DriftCheck::NbgenOutOfRange;
    QTest::newRow("effectif before f0") << 100 << 0 << 2.0 << DriftCheck::EffectifOutOfRange;
}

void TestDriftModel::validateDrift()
{
    QFETCH(int, nbgen);
    QFETCH(int, effectif);
    QFETCH(double, f0);
    QFETCH(DriftCheck, check);
    QCOMPARE(::validateDrift(nbgen, effectif, f0), check);
}

void TestDriftModel::generationsFor()
{
    QCOMPARE(::generationsFor(1), 100);
    QCOMPARE(::generationsFor(100), 100);
    QCOMPARE(::generationsFor(101), 101);
    QCOMPARE(::generationsFor(200), 200);
}

void TestDriftModel::runMatchesDrawByDraw_data()
{
    QTest::addColumn<int>("generations");
    QTest::addColumn<int>("effectif");
    QTest::addColumn<double>("f0");
    QTest::newRow("N 1") << 100 << 1 << 0.5;
    QTest::newRow("N 10, f0 0.1") << 100 << 10 << 0.1;
    QTest::newRow("N 33, f0 0.3") << 100 << 33 << 0.3;
    QTest::newRow("N 1000, f0 0.77") << 100 << 1000 << 0.77;
    QTest::newRow("N 10000, f0 0.1") << 100 << 10000 << 0.1;
    QTest::newRow("N 10001, f0 0.1") << 100 << 10001 << 0.1;
    QTest::newRow("N 40000, f0 0.5, 200 generations") << 200 << 40000 << 0.5;
    QTest::newRow("N 1.5e6, f0 0.3, 3 generations") << 3 << 1'500'000 << 0.3;
}

void TestDriftModel::runMatchesDrawByDraw()
{
    QFETCH(int, generations);
    QFETCH(int, effectif);
    QFETCH(double, f0);
    const uint32_t start = 1000u + uint32_t(effectif);

    const NaiveRun expected = naiveDrift(generations, effectif, f0, replayClock(start));
    RandomSource random(replayClock(start));
    CurveStore store = storeAtRow(1);
    const DriftResult result = runDrift(generations, effectif, f0, random, store);

    for (int g = 0; g <= generations; ++g)
        COMPARE_EXACT(store.courbes[0][g], expected.curve[g]);
    COMPARE_EXACT(result.initialP, f0);
    COMPARE_EXACT(result.finalP, expected.curve.back());
    QCOMPARE(result.lossGeneration, expected.lossGeneration);
    QCOMPARE(result.allele1Lost, expected.allele1Lost);
    QCOMPARE(random.state(), expected.finalState);
}

void TestDriftModel::replayedRunIsReproducible()
{
    auto reads = std::make_shared<int>(0);
    RandomSource first(replayClock(77, reads));
    CurveStore a = storeAtRow(1);
    const DriftResult ra = runDrift(150, 5000, 0.4, first, a);
    QCOMPARE(*reads, 150);  // one fresh reading per generation

    RandomSource again(replayClock(77));
    CurveStore b = storeAtRow(1);
    const DriftResult rb = runDrift(150, 5000, 0.4, again, b);
    for (int g = 0; g <= 150; ++g)
        COMPARE_EXACT(b.courbes[0][g], a.courbes[0][g]);
    COMPARE_EXACT(rb.finalP, ra.finalP);
    QCOMPARE(rb.lossGeneration, ra.lossGeneration);

    // Another clock gives another history.
    RandomSource other(replayClock(78));
    CurveStore c = storeAtRow(1);
    runDrift(150, 5000, 0.4, other, c);
    bool differs = false;
    for (int g = 1; g <= 150; ++g)
        differs = differs || c.courbes[0][g] != a.courbes[0][g];
    QVERIFY(differs);
}

void TestDriftModel::recordsIntoStore()
{
    CurveStore store = storeAtRow(10);
    for (auto &row : store.courbes)
        for (double &v : row)
            v = -7.0;
    RandomSource random(replayClock(5));
    runDrift(100, 200, 0.25, random, store);

    QCOMPARE(store.numcourbe, 1);  // advanced once, after row 10 comes 1
    QCOMPARE(store.courbes[0][0], 0.25);
    for (int g = 0; g <= 100; ++g) {
        COMPARE_EXACT(store.courbes[10][g], store.courbes[0][g]);
        QVERIFY(store.courbes[0][g] >= 0.0 && store.courbes[0][g] <= 1.0);
    }
    // Beyond the computed generations, and in the other rows, nothing changes.
    QCOMPARE(store.courbes[0][101], -7.0);
    QCOMPARE(store.courbes[10][200], -7.0);
    QCOMPARE(store.courbes[1][0], -7.0);
    QCOMPARE(store.courbes[9][50], -7.0);
}

void TestDriftModel::fixedStartIsLostAtOnce_data()
{
    QTest::addColumn<double>("f0");
    QTest::addColumn<int>("effectif");
    QTest::addColumn<bool>("allele1Lost");
    QTest::newRow("f0 0, N 1") << 0.0 << 1 << true;
    QTest::newRow("f0 0, N 1e6") << 0.0 << 1'000'000 << true;
    QTest::newRow("f0 1, N 1") << 1.0 << 1 << false;
    QTest::newRow("f0 1, N 1e6") << 1.0 << 1'000'000 << false;
}

void TestDriftModel::fixedStartIsLostAtOnce()
{
    QFETCH(double, f0);
    QFETCH(int, effectif);
    QFETCH(bool, allele1Lost);
    RandomSource random(replayClock(3));
    CurveStore store = storeAtRow(1);
    const DriftResult result = runDrift(100, effectif, f0, random, store);

    QCOMPARE(result.lossGeneration, 1);
    QCOMPARE(result.allele1Lost, allele1Lost);
    COMPARE_EXACT(result.finalP, f0);
    for (int g = 0; g <= 100; ++g)
        COMPARE_EXACT(store.courbes[0][g], f0);
}

void TestDriftModel::effectifOneGivesHalves()
{
    RandomSource random(replayClock(11));
    bool sawHalf = false;
    for (int run = 0; run < 50; ++run) {
        CurveStore store = storeAtRow(1);
        const DriftResult result = runDrift(100, 1, 0.5, random, store);
        for (int g = 1; g <= 100; ++g) {
            const double p = store.courbes[0][g];
            QVERIFY2(p == 0.0 || p == 0.5 || p == 1.0, qPrintable(QString::number(p)));
            sawHalf = sawHalf || p == 0.5;
        }
        // Two genes: the allele is fixed or lost as soon as both draws agree.
        QVERIFY(result.lossGeneration > 0);
        QCOMPARE(result.allele1Lost, result.finalP == 0.0);
    }
    QVERIFY(sawHalf);
}

void TestDriftModel::refusesInputsOutOfRange()
{
    RandomSource random(replayClock(1));
    CurveStore store = storeAtRow(4);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, runDrift(201, 10, 0.5, random, store));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, runDrift(0, 10, 0.5, random, store));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, runDrift(100, 0, 0.5, random, store));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, runDrift(100, 10, -0.5, random, store));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             runDrift(100, 10, std::numeric_limits<double>::quiet_NaN(), random, store));
    QCOMPARE(store.numcourbe, 4);
    QCOMPARE(store.courbes[0][0], 0.0);
}

void TestDriftModel::followsWrightFisherStatistics()
{
    // N = 10, f0 = 0.3: allele 1 is fixed with probability f0, and the mean of
    // 2pq decays as 2 p0 q0 (1 - 1/2N)^t. A biased sampler shifts either.
    constexpr int runs = 4000;
    constexpr int effectif = 10;
    constexpr double f0 = 0.3;
    const int times[] = {5, 10, 20};
    double sum[3] = {}, sumSquares[3] = {};
    int fixed = 0;

    RandomSource random(replayClock(123456));
    for (int run = 0; run < runs; ++run) {
        CurveStore store = storeAtRow(1);
        const DriftResult result = runDrift(100, effectif, f0, random, store);
        fixed += result.finalP == 1.0;
        for (int i = 0; i < 3; ++i) {
            const double p = store.courbes[0][times[i]];
            const double h = 2 * p * (1 - p);
            sum[i] += h;
            sumSquares[i] += h * h;
        }
    }

    const double share = double(fixed) / runs;
    const double shareError = std::sqrt(f0 * (1 - f0) / runs);
    QVERIFY2(std::abs(share - f0) < 4 * shareError,
             qPrintable(QStringLiteral("allele 1 fixed in %1 of runs").arg(share)));

    for (int i = 0; i < 3; ++i) {
        const double mean = sum[i] / runs;
        const double variance = sumSquares[i] / runs - mean * mean;
        const double error = std::sqrt(variance / runs);
        const double expected = 2 * f0 * (1 - f0) * std::pow(1 - 1.0 / (2 * effectif), times[i]);
        QVERIFY2(std::abs(mean - expected) < 4 * error,
                 qPrintable(QStringLiteral("t %1: mean 2pq %2, expected %3 (error %4)")
                                .arg(times[i]).arg(mean).arg(expected).arg(error)));
    }
}

void TestDriftModel::newMutationSurvivesAsTheoryPredicts_data()
{
    QTest::addColumn<int>("effectif");
    QTest::addColumn<uint32_t>("clockStart");
    QTest::newRow("N 1000") << 1000 << 31u;
    QTest::newRow("N 10000") << 10000 << 4099u;
}

void TestDriftModel::newMutationSurvivesAsTheoryPredicts()
{
    // One copy of a neutral allele (f0 = 1/2N) is still present after 100
    // generations in about 1.9 % of populations. Rounding p up to a
    // ten-thousandth made it 6 % at N = 1000 and 76 % at N = 10,000.
    QFETCH(int, effectif);
    QFETCH(uint32_t, clockStart);
    constexpr int runs = 400;
    constexpr int generations = 100;

    // Independent value: a rare gene's descendants form a branching process
    // (Fisher 1930, Haldane 1927) whose offspring are Binomial(2N, 1/2N);
    // with generating function f(x) = (1 - (1 - x)/2N)^2N, the line is
    // extinct by generation t with probability f applied t times to 0.
    double extinct = 0;
    for (int t = 0; t < generations; ++t)
        extinct = std::pow(1 - (1 - extinct) / (2.0 * effectif), 2.0 * effectif);
    const double expected = 1 - extinct;

    RandomSource random(replayClock(clockStart));
    int carrying = 0;
    for (int run = 0; run < runs; ++run) {
        CurveStore store = storeAtRow(1);
        carrying += runDrift(generations, effectif, 1.0 / (2 * effectif), random, store).finalP > 0;
    }
    const double share = double(carrying) / runs;
    const double error = std::sqrt(expected * (1 - expected) / runs);
    QVERIFY2(std::abs(share - expected) < 4 * error,
             qPrintable(QStringLiteral("one copy survives in %1 of populations, expected %2 (error %3)")
                            .arg(share).arg(expected).arg(error)));
}

void TestDriftModel::binomialSampleMoments_data()
{
    QTest::addColumn<qlonglong>("trials");
    QTest::addColumn<double>("p");
    QTest::addColumn<int>("samples");
    // Inversion below 1000 expected genes of the rarer allele, the library
    // above, either side of 1/2, up to the largest population. At 8 and 12
    // expected genes the library's own mean runs 0.02 genes high: half a
    // million samples see that at 5 standard errors.
    QTest::newRow("one copy in 20002") << qlonglong(20002) << 1.0 / 20002 << 20000;
    QTest::newRow("8 expected") << qlonglong(20'000'000) << 4e-7 << 500'000;
    QTest::newRow("12 expected of allele 2") << qlonglong(20002) << 1 - 12.0 / 20002 << 500'000;
    QTest::newRow("999 expected") << qlonglong(2'000'000) << 999 / 2e6 << 20000;
    QTest::newRow("20002, 0.3") << qlonglong(20002) << 0.3 << 20000;
    QTest::newRow("2e7, 0.5") << qlonglong(20'000'000) << 0.5 << 20000;
    QTest::newRow("2e7, 0.999") << qlonglong(20'000'000) << 0.999 << 20000;
}

void TestDriftModel::binomialSampleMoments()
{
    // The mean and variance of the samples against n p and n p q. The
    // sample variance's standard error is s^2 sqrt(2 / (M - 1) + kappa / M)
    // with the binomial's excess kurtosis kappa = (1 - 6pq) / (npq).
    // Tolerances: 4 standard errors; the seeds are fixed.
    QFETCH(qlonglong, trials);
    QFETCH(double, p);
    QFETCH(int, samples);
    const double n = double(trials), q = 1 - p;
    // Deviations from n p, so that squares of counts near 2 x 10^7 lose no digits.
    double sum = 0, sumSquares = 0;
    for (int i = 0; i < samples; ++i) {
        const double x = double(binomialSample(trials, p, RandomSource::scramble(uint32_t(i)))) - n * p;
        sum += x;
        sumSquares += x * x;
    }
    const double mean = n * p + sum / samples;
    const double variance = (sumSquares - sum * sum / samples) / (samples - 1);
    const double expectedVariance = n * p * q;
    const double meanError = std::sqrt(expectedVariance / samples);
    QVERIFY2(std::abs(mean - n * p) < 4 * meanError,
             qPrintable(QStringLiteral("mean %1, expected %2 (error %3)").arg(mean).arg(n * p).arg(meanError)));
    const double kurtosis = (1 - 6 * p * q) / expectedVariance;
    const double varianceError = expectedVariance * std::sqrt(2.0 / (samples - 1) + kurtosis / samples);
    QVERIFY2(std::abs(variance - expectedVariance) < 4 * varianceError,
             qPrintable(QStringLiteral("variance %1, expected %2 (error %3)")
                            .arg(variance).arg(expectedVariance).arg(varianceError)));
}

void TestDriftModel::binomialSampleEnds()
{
    // The library's sampler loops forever outside [0, 1]: the ends are settled first.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QCOMPARE(binomialSample(20'000'000, 0.0, 1), int64_t(0));
    QCOMPARE(binomialSample(20'000'000, -1e-300, 1), int64_t(0));
    QCOMPARE(binomialSample(20'000'000, nan, 1), int64_t(0));
    QCOMPARE(binomialSample(20'000'000, 1.0, 1), int64_t(20'000'000));
    QCOMPARE(binomialSample(20'000'000, std::nextafter(1.0, 2.0), 1), int64_t(20'000'000));
    QCOMPARE(binomialSample(0, 0.5, 1), int64_t(0));
    // The seed alone decides the sample.
    QCOMPARE(binomialSample(20'000'000, 0.3, 99), binomialSample(20'000'000, 0.3, 99));
    QVERIFY(binomialSample(20'000'000, 0.3, 99) != binomialSample(20'000'000, 0.3, 100));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, binomialSample(-1, 0.5, 1));
}

// The large populations' sampler is libstdc++'s, rewritten so that a browser
// (another standard library) draws the same: against the library itself,
// sample for sample, across the sizes and frequencies the drift reaches.
void TestDriftModel::devroyeDrawsAsTheDesktopLibrary()
{
#ifndef __GLIBCXX__
    QSKIP("compared with GCC's standard library only");
#else
    for (uint64_t seed = 1; seed <= 2000; ++seed) {
        SplitMix64 a(seed), b(seed);
        QCOMPARE(canonicalUniform(a), (std::generate_canonical<double, 53>(b)));
    }
    const struct {
        int64_t trials;
        double p;
    } cases[] = {{2'000, 0.5}, {20'001, 0.05}, {200'000, 0.3}, {2'000'000, 0.0007}, {20'000'000, 0.5},
                 {20'000'000, 0.123456789}, {20'000'000, 5e-5}, {1LL << 40, 0.25}};
    for (const auto &c : cases)
        for (uint64_t seed = 1; seed <= 3000; ++seed) {
            SplitMix64 a(seed), b(seed);
            const int64_t ours = devroyeBinomial(c.trials, c.p, a);
            const int64_t library = std::binomial_distribution<int64_t>(c.trials, c.p)(b);
            if (ours != library)
                QFAIL(qPrintable(QStringLiteral("n = %1, p = %2, seed %3: %4, the library %5")
                                     .arg(c.trials).arg(c.p).arg(seed).arg(ours).arg(library)));
        }
#endif
}

// A drawn count's frequency is computed in integers, as the x87 long double
// rounds count / N / 2 twice: against that long double itself, for every
// count of small and awkward sizes and a sweep of the largest.
void TestDriftModel::drawnFrequencyAsExtendedQuotient()
{
#if !(defined(__x86_64__) || defined(__i386__))
    QSKIP("compared with the x87 long double only");
#else
    const auto extended = [](int64_t count, int effectif) {
        return static_cast<double>(static_cast<long double>(count) / effectif / 2);
    };
    for (int effectif : {1, 2, 3, 7, 10, 49, 50, 99, 1000, 9973, 10000, 10001, 65537})
        for (int64_t count = 0; count <= 2 * int64_t(effectif); ++count) {
            GenerationDraw drawn{count, 0};
            QCOMPARE(drawnFrequency(drawn, effectif), extended(count, effectif));
        }
    SplitMix64 counts(7);
    for (int effectif : {10'000'000, 9'999'991, 123'457})
        for (int i = 0; i < 200'000; ++i) {
            const int64_t count = int64_t(counts() % uint64_t(2 * int64_t(effectif) + 1));
            GenerationDraw drawn{count, 0};
            QCOMPARE(drawnFrequency(drawn, effectif), extended(count, effectif));
        }
#endif
}

void TestDriftModel::largePopulationFollowsWrightFisher()
{
    // N = 10^6, drawn one binomial sample a generation. Each generation's
    // count given the frequency before has mean 2Np and variance 2Npq, so the
    // standardised step z has mean 0 (standard error 1/sqrt(M) over M steps)
    // and mean square 1 (standard error sqrt(2/M) up to a negligible
    // kurtosis). Across runs, p_t has mean f0 and variance
    // p0 q0 (1 - (1 - 1/2N)^t), since the mean of p_t q_t decays as
    // p0 q0 (1 - 1/2N)^t (Wright 1931); the sample variance lies within
    // sqrt(2 / (R - 1)) of it.
    // Tolerances: 4 standard errors; the clock replays.
    constexpr int runs = 200;
    constexpr int generations = 200;
    constexpr int effectif = 1'000'000;
    constexpr double f0 = 0.3;
    const int times[] = {10, 100, 200};
    double sumZ = 0, sumZ2 = 0;
    double sum[3] = {}, sumSquares[3] = {};
    RandomSource random(replayClock(2718));
    for (int run = 0; run < runs; ++run) {
        CurveStore store = storeAtRow(1);
        runDrift(generations, effectif, f0, random, store);
        const double *curve = store.courbes[0];
        for (int g = 1; g <= generations; ++g) {
            const double p = curve[g - 1], genes = 2.0 * effectif;
            const double z = (curve[g] * genes - p * genes) / std::sqrt(genes * p * (1 - p));
            sumZ += z;
            sumZ2 += z * z;
        }
        for (int i = 0; i < 3; ++i) {
            sum[i] += curve[times[i]];
            sumSquares[i] += (curve[times[i]] - f0) * (curve[times[i]] - f0);
        }
    }

    const double steps = double(runs) * generations;
    QVERIFY2(std::abs(sumZ / steps) < 4 / std::sqrt(steps), qPrintable(QStringLiteral("mean z %1").arg(sumZ / steps)));
    QVERIFY2(std::abs(sumZ2 / steps - 1) < 4 * std::sqrt(2 / steps),
             qPrintable(QStringLiteral("mean z^2 %1").arg(sumZ2 / steps)));
    for (int i = 0; i < 3; ++i) {
        const double mean = sum[i] / runs;
        const double variance = (sumSquares[i] - runs * (mean - f0) * (mean - f0)) / (runs - 1);
        const double expected = f0 * (1 - f0) * (1 - std::pow(1 - 1.0 / (2 * effectif), times[i]));
        QVERIFY2(std::abs(mean - f0) < 4 * std::sqrt(expected / runs),
                 qPrintable(QStringLiteral("t %1: mean p %2").arg(times[i]).arg(mean)));
        QVERIFY2(std::abs(variance / expected - 1) < 4 * std::sqrt(2.0 / (runs - 1)),
                 qPrintable(QStringLiteral("t %1: variance %2, expected %3").arg(times[i]).arg(variance).arg(expected)));
    }
}

void TestDriftModel::programClockGivesUnbiasedFixation()
{
    // The program's own clock, read afresh at each generation: with N = 5 and
    // f0 = 0.5 allele 1 is fixed in half the runs. Raw clock readings as seeds
    // gave 44 to 48 %, 5 to 16 standard errors off.
    constexpr int runs = 20000;
    RandomSource random;
    int fixed = 0, lost = 0;
    for (int run = 0; run < runs; ++run) {
        CurveStore store = storeAtRow(1);
        const double p = runDrift(100, 5, 0.5, random, store).finalP;
        fixed += p == 1.0;
        lost += p == 0.0;
    }
    QVERIFY(fixed + lost > runs * 0.99);
    const double share = double(fixed) / (fixed + lost);
    QVERIFY2(std::abs(share - 0.5) < 4 * std::sqrt(0.25 / (fixed + lost)),
             qPrintable(QStringLiteral("allele 1 fixed in %1 of runs").arg(share)));
}

void TestDriftModel::programClockNeverRepeatsASeed()
{
    // A launch reads the clock once per generation in a tight loop, faster
    // than Windows' 100 ns performance counter ticks: each reading must still
    // be a new seed, or generations would repeat each other's draws.
    constexpr int readings = 100000;
    std::vector<uint64_t> nanoseconds(readings), seeds(readings);
    for (int i = 0; i < readings; ++i) {
        nanoseconds[i] = RandomSource::monotonicNanoseconds();
        seeds[i] = RandomSource::scrambledClockReading();
    }
    for (int i = 1; i < readings; ++i)
        QVERIFY2(nanoseconds[i] > nanoseconds[i - 1], qPrintable(QStringLiteral("reading %1 repeats").arg(i)));
    std::sort(seeds.begin(), seeds.end());
    QVERIFY(std::adjacent_find(seeds.begin(), seeds.end()) == seeds.end());
}

void TestDriftModel::lossShowsInTheFrequency_data()
{
    QTest::addColumn<int>("effectif");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<double>("frequency");
    // count / 2N by hand; one gene short of either end is never 0 or 1.
    QTest::newRow("none") << 16 << qint64(0) << 0.0;
    QTest::newRow("all") << 16 << qint64(32) << 1.0;
    QTest::newRow("half") << 16 << qint64(16) << 0.5;
    QTest::newRow("all but one, N 1e7") << 10'000'000 << qint64(19'999'999) << 1 - 0.5e-7;
    QTest::newRow("one, N 1e7") << 10'000'000 << qint64(1) << 0.5e-7;
}

void TestDriftModel::lossShowsInTheFrequency()
{
    // A launch tells a lost allele from the recorded frequency alone.
    QFETCH(int, effectif);
    QFETCH(qint64, count);
    QFETCH(double, frequency);
    const double p = drawnFrequency(GenerationDraw{count, 0}, effectif);
    QCOMPARE(p, frequency);
    QCOMPARE(p == 0.0 || p == 1.0, count == 0 || count == 2 * qint64(effectif));
}

void TestDriftModel::historyResultOfHandMadeCurves()
{
    const double fixedAt2[] = {0.5, 0.75, 1, 1};
    const DriftResult fixed = historyResult(fixedAt2, 3);
    QCOMPARE(fixed.initialP, 0.5);
    QCOMPARE(fixed.finalP, 1.0);
    QCOMPARE(fixed.lossGeneration, 2);
    QVERIFY(!fixed.allele1Lost);
    const double lostAt3[] = {0.25, 0.5, 0.25, 0};
    const DriftResult lost = historyResult(lostAt3, 3);
    QCOMPARE(lost.lossGeneration, 3);
    QVERIFY(lost.allele1Lost);
    // The start does not count as a loss, even at 0.
    const double fromZero[] = {0, 0};
    QCOMPARE(historyResult(fromZero, 1).lossGeneration, 1);
    const double present[] = {0.5, 0.25, 0.75};
    QCOMPARE(historyResult(present, 2).lossGeneration, 0);
    // Migration or mutation may bring a lost allele back: the loss is told
    // with its return, and a later loss that holds replaces it.
    const double back[] = {0.5, 0.25, 0, 0.05, 0.09};
    const DriftResult returned = historyResult(back, 4);
    QVERIFY(returned.lossGeneration == 2 && returned.allele1Lost && returned.lossUndone);
    QCOMPARE(QString::fromStdString(lossSentence("A", returned.lossGeneration, returned.lossUndone)),
             QStringLiteral("L'allèle 'A' a disparu à la 2ème génération, puis est revenu."));
    const double lostAgain[] = {0.5, 1, 0.95, 0, 0};
    const DriftResult again = historyResult(lostAgain, 4);
    QVERIFY(again.lossGeneration == 3 && again.allele1Lost && !again.lossUndone);
    QVERIFY(!fixed.lossUndone && !lost.lossUndone);
}

QTEST_GUILESS_MAIN(TestDriftModel)
#include "tst_drift_model.moc"
