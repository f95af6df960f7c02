// Testing genotype counts against Hardy–Weinberg: the χ², the exact test and
// the sentence of the drift window, against hand values and an enumeration.
#include "hardyweinbergtest.h"

#include <QtTest>

#include <cmath>

Q_DECLARE_METATYPE(GenotypeCounts)

namespace {

// The exact test by brute force: every heterozygote count with the same
// allele counts, its chance N! / (nAA! nAa! naa!) · 2^nAa · nA! na! / (2N)!
// from log-factorials, and the sum of those no likelier than the observed.
double exactByEnumeration(const GenotypeCounts &c)
{
    const long long n = c.individuals(), nA = 2 * c.homozygotes1 + c.heterozygotes, na = 2 * c.homozygotes2 + c.heterozygotes;
    const auto lf = [](long long k) { return std::lgamma(double(k) + 1); };
    const auto logChance = [&](long long het) {
        const long long homA = (nA - het) / 2, homa = (na - het) / 2;
        return lf(n) - lf(homA) - lf(het) - lf(homa) + double(het) * std::log(2.0) + lf(nA) + lf(na) - lf(2 * n);
    };
    const double observed = std::exp(logChance(c.heterozygotes));
    double tail = 0;
    for (long long het = nA % 2; het <= std::min(nA, na); het += 2) {
        const double chance = std::exp(logChance(het));
        if (chance <= observed * (1 + 1e-9))
            tail += chance;
    }
    return std::min(1.0, tail);
}

} // namespace

class TestHardyWeinberg : public QObject {
    Q_OBJECT
private slots:
    void chiSquareByHand_data();
    void chiSquareByHand();
    void exactAgainstEnumeration_data();
    void exactAgainstEnumeration();
    void smallExpectedCountsUseTheExactTest();
    void sentence_data();
    void sentence();
    void singleAlleleIsNotTested_data();
    void singleAlleleIsNotTested();
};

void TestHardyWeinberg::chiSquareByHand_data()
{
    QTest::addColumn<GenotypeCounts>("counts");
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("expectedAa");
    QTest::addColumn<double>("chiSquare");
    QTest::addColumn<bool>("rejected");
    // p = 115/200; E = 33.0625, 48.875, 18.0625; χ² = 0.2837 + 0.7676 + 0.5192.
    QTest::newRow("30/55/15") << GenotypeCounts{30, 55, 15} << 0.575 << 48.875 << 1.5705 << false;
    // p = 0.5, E = 25, 50, 25: χ² = 16 + 32 + 16 = 64, far past 3.84.
    QTest::newRow("45/10/45") << GenotypeCounts{45, 10, 45} << 0.5 << 50.0 << 64.0 << true;
    // Exactly at Hardy–Weinberg.
    QTest::newRow("25/50/25") << GenotypeCounts{25, 50, 25} << 0.5 << 50.0 << 0.0 << false;
}

void TestHardyWeinberg::chiSquareByHand()
{
    QFETCH(GenotypeCounts, counts);
    QFETCH(double, p);
    QFETCH(double, expectedAa);
    QFETCH(double, chiSquare);
    QFETCH(bool, rejected);
    const HardyWeinbergResult r = testHardyWeinberg(counts);
    QCOMPARE(r.method, HardyWeinbergMethod::ChiSquare);
    QVERIFY(std::abs(r.p - p) < 1e-12);
    QVERIFY(std::abs(r.expected[1] - expectedAa) < 1e-9);
    QVERIFY2(std::abs(r.chiSquare - chiSquare) < 5e-5, qPrintable(QString::number(r.chiSquare)));
    QCOMPARE(r.rejected, rejected);
    // χ² with 1 ddl: P(χ² ≥ 3.841) = 0.05.
    QVERIFY(std::abs(chiSquareOneDofPValue(3.841459) - 0.05) < 1e-6);
}

void TestHardyWeinberg::exactAgainstEnumeration_data()
{
    QTest::addColumn<GenotypeCounts>("counts");
    QTest::addColumn<double>("byHand");  // -1: enumeration only
    // N = 4, nA = na = 4: chances 6/70, 48/70, 16/70 for 0, 2, 4 heterozygotes.
    QTest::newRow("2/0/2 by hand") << GenotypeCounts{2, 0, 2} << 6.0 / 70;
    QTest::newRow("0/4/0 by hand") << GenotypeCounts{0, 4, 0} << 22.0 / 70;
    QTest::newRow("1/2/1 by hand") << GenotypeCounts{1, 2, 1} << 1.0;
    QTest::newRow("rare homozygotes") << GenotypeCounts{57, 14, 3} << -1.0;
    QTest::newRow("rare allele once") << GenotypeCounts{99, 1, 0} << -1.0;
    QTest::newRow("rare as aa, odd copies") << GenotypeCounts{0, 3, 40} << -1.0;
    QTest::newRow("one allele only") << GenotypeCounts{0, 0, 12} << 1.0;
    QTest::newRow("large N, few rare") << GenotypeCounts{9990, 8, 2} << -1.0;
}

void TestHardyWeinberg::exactAgainstEnumeration()
{
    QFETCH(GenotypeCounts, counts);
    QFETCH(double, byHand);
    const double exact = exactHardyWeinbergPValue(counts);
    const double reference = byHand >= 0 ? byHand : exactByEnumeration(counts);
    QVERIFY2(std::abs(exact - reference) < 1e-9 * std::max(1.0, reference),
             qPrintable(QStringLiteral("%1 vs %2").arg(exact, 0, 'g', 17).arg(reference, 0, 'g', 17)));
    if (byHand >= 0)
        QVERIFY(std::abs(exactByEnumeration(counts) - byHand) < 1e-9);
}

void TestHardyWeinberg::smallExpectedCountsUseTheExactTest()
{
    // E(aa) = 100 · (17/200)² = 0.72 < 5.
    const HardyWeinbergResult r = testHardyWeinberg({85, 13, 2});
    QCOMPARE(r.method, HardyWeinbergMethod::Exact);
    QVERIFY(std::abs(r.pValue - exactByEnumeration({85, 13, 2})) < 1e-9);
}

void TestHardyWeinberg::sentence_data()
{
    QTest::addColumn<GenotypeCounts>("counts");
    QTest::addColumn<QStringList>("parts");
    // 2pq = 0.48875; half-width 1.96 √(0.48875 · 0.51125 / 100) = 0.09798.
    QTest::newRow("inside, χ²") << GenotypeCounts{30, 55, 15}
                                << QStringList{"H = 0,550 est dans", "[0,391 ; 0,587]", "pour 100 individus",
                                               "χ² = 1,57 (1 ddl, p = 0,210)", ": pas d'écart significatif"};
    QTest::newRow("outside, χ²") << GenotypeCounts{45, 10, 45}
                                 << QStringList{"H = 0,100 est hors de", "χ² = 64,00 (1 ddl, p < 0,001)", ": écart significatif"};
    QTest::newRow("exact") << GenotypeCounts{2, 0, 2}
                           << QStringList{"test exact", "p = 0,086", "pas d'écart significatif"};
    QTest::newRow("none") << GenotypeCounts{0, 0, 0} << QStringList{};
}

void TestHardyWeinberg::sentence()
{
    QFETCH(GenotypeCounts, counts);
    QFETCH(QStringList, parts);
    const QString text = QString::fromStdString(hardyWeinbergSentence(counts));
    QCOMPARE(text.isEmpty(), parts.isEmpty());
    for (const QString &part : parts)
        QVERIFY2(text.contains(part), qPrintable(text));
}

void TestHardyWeinberg::singleAlleleIsNotTested_data()
{
    QTest::addColumn<GenotypeCounts>("counts");
    QTest::addColumn<bool>("applies");
    QTest::newRow("A fixed") << GenotypeCounts{12, 0, 0} << false;
    QTest::newRow("a fixed") << GenotypeCounts{0, 0, 3} << false;
    QTest::newRow("one heterozygote") << GenotypeCounts{99, 1, 0} << true;
}

// With one allele left every individual is the same homozygote: nothing can
// depart from Hardy–Weinberg, so no p-value is given, only that the test
// does not apply; a single copy of the other allele is enough to test.
void TestHardyWeinberg::singleAlleleIsNotTested()
{
    QFETCH(GenotypeCounts, counts);
    QFETCH(bool, applies);
    const HardyWeinbergResult r = testHardyWeinberg(counts);
    QCOMPARE(r.applies, applies);
    QVERIFY(!r.rejected);
    const QString text = QString::fromStdString(hardyWeinbergSentence(counts));
    QCOMPARE(text == QString::fromUtf8(kSingleAlleleSentence), !applies);
    QCOMPARE(text.contains(QStringLiteral("p = ")), applies);
}

QTEST_APPLESS_MAIN(TestHardyWeinberg)
#include "tst_hardyweinberg.moc"
