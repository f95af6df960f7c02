// The ring of memory rows, the empty-row mark and the selection model.
#include "curvestore.h"
#include "selectionrun.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// A selection scenario: nbgen, f0 and the three fitnesses.
Scenario selection(int nbgen, double f0, double w11, double w12, double w22)
{
    Scenario scenario;
    scenario.nbgen = nbgen;
    scenario.f0 = f0;
    // Only the three fitnesses are given, so the other members of the forces take their defaults.
    scenario.forces = {w11, w12, w22};
    return scenario;
}

} // namespace

class CurveStoreTest : public QObject {
    Q_OBJECT
private slots:
    void twelveRunsWrapAround();
    void emptyingMarksRowsAndKeepsRowZero();
    void startingAtMinusOneLooksEmpty();
    void earlierCurvesLeaveOutTheNewest_data();
    void earlierCurvesLeaveOutTheNewest();
    void checks_data();
    void checks();
    void equalFitnessKeepsHalf();
    void lethalHomozygoteOneGeneration();
    void zeroMeanFitnessZeroesTheRest();
    void longRunsFillTheirColumns();
    void overflowIsRefused_data();
    void overflowIsRefused();
};

// Each run starts at its own number over 100, so a cell tells which run wrote it. Rows 1 to 10
// form the ring, and row 0 repeats the newest run.
void CurveStoreTest::twelveRunsWrapAround()
{
    CurveStore store;
    store.emptyMemory();
    for (int run = 1; run <= 12; ++run) {
        store.startCurve(run / 100.0);
        store.advance();
    }
    // Twelve steps from row 1 pass row 10 and come round to 3, the row of the oldest curve left.
    QCOMPARE(store.numcourbe, 3);
    QCOMPARE(store.courbes[1][0], 0.11);  // the eleventh run overwrote the first
    QCOMPARE(store.courbes[2][0], 0.12);
    QCOMPARE(store.courbes[3][0], 0.03);
    QCOMPARE(store.courbes[0][0], 0.12);
}

void CurveStoreTest::emptyingMarksRowsAndKeepsRowZero()
{
    CurveStore store;
    store.numcourbe = 1;
    store.startCurve(0.4);
    // Must come before advance(): the value goes to row 0 and to the current row, still row 1
    // here.
    store.recordGeneration(1, 0.45);
    store.advance();
    store.emptyMemory();
    QVERIFY(store.raz);
    QCOMPARE(store.numcourbe, 1);
    for (int r = 1; r <= CurveStore::kMemoryRows; ++r)
        QVERIFY(!store.holdsCurve(r));
    QCOMPARE(store.courbes[0][0], 0.4);
    QCOMPARE(store.courbes[0][1], 0.45);
    QCOMPARE(store.courbes[1][1], 0.45);  // only column 0 carries the mark
    // Emptying an already empty memory leaves the ring at row 1.
    store.emptyMemory();
    QCOMPARE(store.numcourbe, 1);
}

void CurveStoreTest::startingAtMinusOneLooksEmpty()
{
    CurveStore store;
    store.emptyMemory();
    store.startCurve(0.0);
    QVERIFY(store.holdsCurve(1));  // 0.0 is a curve; only -1.0 marks empty
    // There was no advance(), so this restarts row 1. A starting value of -1.0 is the empty mark
    // itself and cannot be told from it.
    store.startCurve(-1.0);
    QVERIFY(!store.holdsCurve(1));
}

void CurveStoreTest::earlierCurvesLeaveOutTheNewest_data()
{
    QTest::addColumn<int>("runs");
    QTest::addColumn<bool>("resetPending");
    QTest::addColumn<int>("earlier");
    QTest::newRow("no run") << 0 << false << 0;
    QTest::newRow("one run: no gray curve") << 1 << false << 0;
    QTest::newRow("three runs") << 3 << false << 2;
    QTest::newRow("memory full") << 10 << false << 9;
    // Fourteen runs still fill ten rows, and leaving out the newest gives 9.
    QTest::newRow("wrapped around") << 14 << false << 9;
    QTest::newRow("reset pending hides them") << 3 << true << 0;
}

void CurveStoreTest::earlierCurvesLeaveOutTheNewest()
{
    QFETCH(int, runs);
    QFETCH(bool, resetPending);
    QFETCH(int, earlier);
    CurveStore store;
    store.emptyMemory();
    // Emptying raises raz, which would make the count 0 in each case.
    store.raz = false;
    for (int run = 0; run < runs; ++run) {
        store.startCurve(0.5);
        store.advance();
    }
    // Set after the runs so that the table alone decides the flag.
    store.raz = resetPending;
    QCOMPARE(store.earlierCurves(), earlier);
}

void CurveStoreTest::checks_data()
{
    QTest::addColumn<int>("nbgen");
    QTest::addColumn<double>("f0");
    QTest::addColumn<double>("w11");
    QTest::addColumn<double>("w12");
    QTest::addColumn<double>("w22");
    // The refusal travels as an int, so the enum needs no meta-type of its own.
    QTest::addColumn<int>("refusal");
    using R = SelectionRefusal;
    QTest::newRow("accepted") << 100 << 0.5 << 1.0 << 1.0 << 0.8 << int(R::None);
    // The sum is what counts: 1 - 1 + 0 = 0 is refused although two fitnesses are not zero.
    QTest::newRow("zero sum, not all zero") << 100 << 0.5 << 1.0 << -1.0 << 0.0 << int(R::ZeroFitnessSum);
    QTest::newRow("all zero and f0 0: only the first") << 100 << 0.0 << 0.0 << 0.0 << 0.0 << int(R::ZeroFitnessSum);
    QTest::newRow("f0 0") << 100 << 0.0 << 1.0 << 1.0 << 1.0 << int(R::SingleAllele);
    QTest::newRow("f0 1") << 100 << 1.0 << 1.0 << 1.0 << 1.0 << int(R::SingleAllele);
    // Only exactly 0 and 1 mean a single allele; values outside that range pass this check.
    QTest::newRow("f0 above 1 runs") << 100 << 1.5 << 1.0 << 1.0 << 1.0 << int(R::None);
    QTest::newRow("f0 negative runs") << 100 << -0.2 << 1.0 << 1.0 << 1.0 << int(R::None);
    QTest::newRow("nbgen 0") << 0 << 0.5 << 1.0 << 1.0 << 1.0 << int(R::GenerationsOutOfRange);
    QTest::newRow("nbgen negative") << -5 << 0.5 << 1.0 << 1.0 << 1.0 << int(R::GenerationsOutOfRange);
    QTest::newRow("nbgen 201") << 201 << 0.5 << 1.0 << 1.0 << 1.0 << int(R::GenerationsOutOfRange);
    QTest::newRow("nbgen 200") << 200 << 0.5 << 1.0 << 1.0 << 1.0 << int(R::None);
    // With the all-zero row above, this fixes the order of the checks: fitness sum, single allele,
    // then generations.
    QTest::newRow("single allele before nbgen") << 0 << 1.0 << 1.0 << 1.0 << 1.0 << int(R::SingleAllele);
}

void CurveStoreTest::checks()
{
    QFETCH(int, nbgen);
    QFETCH(double, f0);
    QFETCH(double, w11);
    QFETCH(double, w12);
    QFETCH(double, w22);
    QFETCH(int, refusal);
    QCOMPARE(int(checkSelection(selection(nbgen, f0, w11, w12, w22))), refusal);
}

void CurveStoreTest::equalFitnessKeepsHalf()
{
    SelectionOutcome out;
    QCOMPARE(computeSelection(selection(37, 0.5, 1, 1, 1), out), SelectionRefusal::None);
    // A run asked for 37 generations is still computed up to 100; longRunsFillTheirColumns shows
    // that 150 is kept as asked.
    QCOMPARE(out.generations, 100);
    for (int g = 0; g <= 100; ++g)
        QCOMPARE(out.curve[g], 0.5);
    QCOMPARE(out.fi11, 0.25);
    QCOMPARE(out.ff12, 0.5);
    QCOMPARE(out.wi, 1.0);
    QCOMPARE(out.wf, 1.0);
}

void CurveStoreTest::lethalHomozygoteOneGeneration()
{
    SelectionOutcome out;
    QCOMPARE(computeSelection(selection(1, 0.5, 1, 1, 0), out), SelectionRefusal::None);
    // From p = q = 0.5 the mean fitness is 0.25 + 0.5 + 0 = 0.75, and p' = (0.25 + 0.25) / 0.75 =
    // 2/3.
    QCOMPARE(out.curve[1], 2.0 / 3.0);
    QCOMPARE(out.wi, 0.75);
    // The new frequencies would give 1 - 1/9 = 8/9 instead.
    QCOMPARE(out.wf, 0.75);  // the mean fitness of the step, not of the new frequencies
}

void CurveStoreTest::zeroMeanFitnessZeroesTheRest()
{
    SelectionOutcome out;
    // The fitnesses add up to 1, so the run is accepted, but the mean at p = 0.5 is 0.25 - 0.5 +
    // 0.25 = 0. Dividing by it is impossible, so the frequencies become 0 from generation 1 on.
    QCOMPARE(computeSelection(selection(1, 0.5, 1, -1, 1), out), SelectionRefusal::None);
    QCOMPARE(out.wi, 0.0);
    for (int g = 1; g <= 100; ++g)
        QCOMPARE(out.curve[g], 0.0);
    QCOMPARE(out.ff1, 0.0);
    QCOMPARE(out.ff2, 0.0);  // q becomes 0, not 1
    QCOMPARE(out.wf, 0.0);
}

void CurveStoreTest::longRunsFillTheirColumns()
{
    SelectionOutcome out;
    QCOMPARE(computeSelection(selection(150, 0.1, 1, 1, 0.9), out), SelectionRefusal::None);
    QCOMPARE(out.generations, 150);
    QVERIFY(out.curve[150] > out.curve[100]);
    QCOMPARE(out.ff1, out.curve[150]);

    CurveStore store;
    store.emptyMemory();
    recordSelection(selection(150, 0.1, 1, 1, 0.9), out, store);
    QCOMPARE(store.courbes[1][150], out.curve[150]);
    // The column after the last generation is left as it was in the new store.
    QCOMPARE(store.courbes[1][151], 0.0);
    QCOMPARE(store.numcourbe, 2);
    // The answer is the smaller of the row's last generation and the column asked for: 150 out of
    // 200, but 120 out of 120.
    QCOMPARE(store.lastDrawnColumn(1, 200), 150);
    QCOMPARE(store.lastDrawnColumn(1, 120), 120);

    // A later run of 100 generations in that row draws no further than 100.
    SelectionOutcome shorter;
    QCOMPARE(computeSelection(selection(100, 0.1, 1, 1, 0.9), shorter), SelectionRefusal::None);
    // Sends the shorter run into row 1 again, over the one of 150 generations.
    store.numcourbe = 1;
    recordSelection(selection(100, 0.1, 1, 1, 0.9), shorter, store);
    QCOMPARE(store.lastDrawnColumn(1, 200), 100);
    // Row 0 follows the newest run, so its limit drops from 150 to 100 as well.
    QCOMPARE(store.lastDrawnColumn(0, 200), 100);
}

void CurveStoreTest::overflowIsRefused_data()
{
    QTest::addColumn<double>("f0");
    QTest::addColumn<double>("w11");
    QTest::addColumn<double>("w12");
    QTest::addColumn<double>("w22");
    QTest::addColumn<bool>("refused");
    const double huge = std::numeric_limits<double>::max();
    // At p = 0.5 the weights 0.25, 0.5 and 0.25 add up to 1, so the mean is the largest double
    // itself and stays finite.
    QTest::newRow("largest fitness still runs") << 0.5 << huge << huge << huge << false;
    // Here p² is 100, and 100 × 1e307 = 1e309 exceeds the largest double, about 1.8e308. An f0 of
    // 10 gets this far because checkSelection lets it through.
    QTest::newRow("mean fitness overflows") << 10.0 << 1e307 << 0.0 << 0.0 << true;
    QTest::newRow("square of f0 overflows") << 1e200 << 1.0 << 1.0 << 1.0 << true;
}

void CurveStoreTest::overflowIsRefused()
{
    QFETCH(double, f0);
    QFETCH(double, w11);
    QFETCH(double, w12);
    QFETCH(double, w22);
    QFETCH(bool, refused);
    SelectionOutcome out;
    QCOMPARE(computeSelection(selection(100, f0, w11, w12, w22), out),
             refused ? SelectionRefusal::Overflow : SelectionRefusal::None);
}

QTEST_GUILESS_MAIN(CurveStoreTest)
#include "tst_curvestore.moc"
