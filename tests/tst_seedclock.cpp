// A seed in place of the clock: the readings it stands for, the texts that
// name one, and launches that replay exactly yet differ from seed to seed.
#include "driftpopulations.h"
#include "seedclock.h"
#include "splitmix64.h"

#include <QtTest>

#include <cmath>

class SeedClockTest : public QObject {
    Q_OBJECT
private slots:
    void splitMix64Reference_data();
    void splitMix64Reference();
    void readingsInLaunchOrder();
    void seedFromText_data();
    void seedFromText();
    void launchReplaysWhateverTheThreads();
    void seedsGiveUncorrelatedHistories();
};

void SeedClockTest::splitMix64Reference_data()
{
    // Computed apart, with Python's unbounded integers, from the published
    // algorithm (Steele, Lea and Flood 2014; Vigna's splitmix64.c): state 0's
    // first output is the well-known 0xE220A8397B1DCDAF.
    QTest::addColumn<quint64>("state");
    QTest::addColumn<quint64>("output");
    QTest::newRow("0") << quint64(0) << quint64(16294208416658607535ull);
    QTest::newRow("1") << quint64(1) << quint64(10451216379200822465ull);
    QTest::newRow("4821 * 2^32") << (quint64(4821) << 32) << quint64(15212653800068747238ull);
    QTest::newRow("4821 * 2^32 + 1") << (quint64(4821) << 32) + 1 << quint64(14661974547406625755ull);
}

void SeedClockTest::splitMix64Reference()
{
    QFETCH(quint64, state);
    QFETCH(quint64, output);
    QCOMPARE(quint64(splitMix64(state)), output);
}

void SeedClockTest::readingsInLaunchOrder()
{
    // Low 32 bits of the outputs above, and of seed 999 999 999's first one.
    QCOMPARE(seededReading(4821, 0), 4095217638u);
    QCOMPARE(seededReading(4821, 1), 469605339u);
    QCOMPARE(seededReading(999'999'999, 0), 2470273718u);
    // Population i, generation g: reading i * generations + g - 1.
    const std::vector<uint32_t> seeds = seededLaunchSeeds(4821, 2, 2);
    QCOMPARE(seeds, (std::vector<uint32_t>{4095217638u, 469605339u, 1329862756u, 1306933802u}));
}

void SeedClockTest::seedFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("given");
    QTest::addColumn<qint64>("seed");
    QTest::newRow("empty: the clock") << "" << false << qint64(0);
    QTest::newRow("blanks: the clock") << " \t " << false << qint64(0);
    QTest::newRow("4821") << "4821" << true << qint64(4821);
    QTest::newRow("blanks around") << " 4821 " << true << qint64(4821);
    QTest::newRow("largest") << "999999999" << true << qint64(999'999'999);
    QTest::newRow("one past the largest, kept for its message") << "1000000000" << true << qint64(1'000'000'000);
    QTest::newRow("eleven digits") << "99999999999" << true << qint64(0);
    QTest::newRow("decimal") << "12.5" << true << qint64(0);
    QTest::newRow("sign") << "-3" << true << qint64(0);
    QTest::newRow("grouped") << "4 821" << true << qint64(0);
    QTest::newRow("word") << "graine" << true << qint64(0);
}

void SeedClockTest::seedFromText()
{
    QFETCH(QString, text);
    QFETCH(bool, given);
    QFETCH(qint64, seed);
    const std::optional<int64_t> read = ::seedFromText(text.toStdString());
    QCOMPARE(read.has_value(), given);
    if (given)
        QCOMPARE(qint64(*read), seed);
}

void SeedClockTest::launchReplaysWhateverTheThreads()
{
    const DriftPlan plan{20, 100, 16, 0.5, Forces{1.2, 1.1, 1, 0.001, 0}};
    const std::vector<uint32_t> seeds = seededLaunchSeeds(4821, plan.populations, plan.generations);
    const std::optional<DriftTrajectories> one = computeLaunch(plan, seeds, 1);
    const std::optional<DriftTrajectories> two = computeLaunch(plan, seededLaunchSeeds(4821, 20, 100), 2);
    QVERIFY(one && two);
    for (int i = 0; i < plan.populations; ++i)
        for (int g = 0; g <= plan.generations; ++g)
            QCOMPARE(two->at(i, g), one->at(i, g));
    const std::optional<DriftTrajectories> other = computeLaunch(plan, seededLaunchSeeds(4822, 20, 100), 1);
    int differing = 0;
    for (int i = 0; i < plan.populations; ++i)
        differing += other->at(i, 30) != one->at(i, 30);
    QVERIFY(differing > 0);
}

// Seeds next to each other must not give related histories: over 1000
// seeds, the final frequencies of seed s and seed s + 1 (and of neighbouring
// populations of one seed) have a correlation within 3 standard errors of
// zero (1/sqrt(n) for independent samples). The seeds are fixed: it cannot flake.
void SeedClockTest::seedsGiveUncorrelatedHistories()
{
    const int seeds = 1000;
    const DriftPlan plan{2, 20, 16, 0.5};
    std::vector<double> first, second, neighbour;
    for (int s = 1; s <= seeds + 1; ++s) {
        const std::optional<DriftTrajectories> run = computeLaunch(plan, seededLaunchSeeds(uint32_t(s), 2, 20), 1);
        first.push_back(run->at(0, 20));
        neighbour.push_back(run->at(1, 20));
    }
    second.assign(first.begin() + 1, first.end());
    first.pop_back();
    neighbour.pop_back();
    const auto correlation = [](const std::vector<double> &x, const std::vector<double> &y) {
        const double n = double(x.size());
        double mx = 0, my = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            mx += x[i] / n;
            my += y[i] / n;
        }
        double sxy = 0, sxx = 0, syy = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            sxy += (x[i] - mx) * (y[i] - my);
            sxx += (x[i] - mx) * (x[i] - mx);
            syy += (y[i] - my) * (y[i] - my);
        }
        return sxy / std::sqrt(sxx * syy);
    };
    const double standardError = 1 / std::sqrt(double(seeds));
    const double nextSeed = correlation(first, second);
    const double nextPopulation = correlation(first, neighbour);
    qInfo("correlation: seed and seed + 1 %.4f, populations 1 and 2 %.4f (standard error %.4f)", nextSeed,
          nextPopulation, standardError);
    QVERIFY(std::abs(nextSeed) < 3 * standardError);
    QVERIFY(std::abs(nextPopulation) < 3 * standardError);
    // Drift did happen: at N = 16 over 20 generations the frequencies spread widely.
    double spread = 0;
    for (double p : first)
        spread += (p - 0.5) * (p - 0.5) / first.size();
    QVERIFY(spread > 0.05);
}

QTEST_APPLESS_MAIN(SeedClockTest)
#include "tst_seedclock.moc"
