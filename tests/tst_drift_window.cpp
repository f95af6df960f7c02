// The drift window's run, driven through in-memory panels and a replayable clock.
#include "memorypanel.h"
#include "randomsource.h"
#include "recordingdialogs.h"
#include "runwarnings.h"
#include "uderive.h"

#include <QtTest>

namespace {

struct Drift {
    RecordingDialogs dialogs;
    int tag = 2;
    uint64_t tick = 0;
    std::function<uint64_t()> clock = [this] { return tick += 7919; };
    RandomSource random{[this] { return clock(); }};
    MemoryPanel controls, results;
    TFormDerive window{WindowContext{&tag, nullptr, &dialogs}, random};

    Drift()
    {
        window.attachPanels(&controls, &results);
        window.setDefaults();
        window.store.emptyMemory();
        window.store.raz = false;
        set("100", "50", "0.5");
    }
    void set(const char *nbgen, const char *effectif, const char *f0)
    {
        controls.values = {{"nomall1", "A"}, {"nomall2", "a"}, {"nbgen", nbgen}, {"effectif", effectif}, {"f0", f0}};
    }
    QString result(const char *name) const { return results.values.value(QLatin1String(name)); }
};

} // namespace

class DriftWindowTest : public QObject {
    Q_OBJECT
private slots:
    void publishesInOrder();
    void fixedFromTheStart_data();
    void fixedFromTheStart();
    void shortGraphStillReportsGeneration100();
    void lossAtGeneration100();
    void refusals_data();
    void refusals();
    void razPathWritesNoNumbers();
    void resetKeepsInitialValues();
    void commands();
};

void DriftWindowTest::publishesInOrder()
{
    Drift d;
    d.window.affichecourbeClick();
    QStringList expected = {"nom11", "nom12", "nom22", "dispa", "fi11", "fi12", "fi22"};
    if (!d.result("dispa").isEmpty())
        expected << "dispa";
    expected << QStringList{"ff11", "ff12", "ff22"};
    QCOMPARE(d.results.writes, expected);
    QCOMPARE(d.result("fi12"), QStringLiteral("0.5"));
    QCOMPARE(d.window.store.numcourbe, 2);
    QCOMPARE(d.window.store.courbes[1][0], 0.5);
}

void DriftWindowTest::fixedFromTheStart_data()
{
    QTest::addColumn<QString>("f0");
    QTest::addColumn<QString>("dispa");
    QTest::addColumn<QStringList>("genotypes");  // fi11 fi12 fi22 ff11 ff12 ff22
    QTest::newRow("f0 0") << "0" << "L'allèle 'A' a disparu à la 1ème génération."
                          << QStringList{"0", "0", "1", "0", "0", "1"};
    QTest::newRow("f0 1") << "1" << "L'allèle 'a' a disparu à la 1ème génération."
                          << QStringList{"1", "0", "0", "1", "0", "0"};
}

void DriftWindowTest::fixedFromTheStart()
{
    QFETCH(QString, f0);
    QFETCH(QString, dispa);
    QFETCH(QStringList, genotypes);
    Drift d;
    d.set("100", "50", qPrintable(f0));
    d.window.affichecourbeClick();
    QCOMPARE(d.result("dispa"), dispa);
    QStringList got;
    for (const char *name : {"fi11", "fi12", "fi22", "ff11", "ff12", "ff22"})
        got << d.result(name);
    QCOMPARE(got, genotypes);
    for (int g = 0; g <= 100; ++g)
        QCOMPARE(d.window.store.courbes[0][g], f0.toDouble());
}

void DriftWindowTest::shortGraphStillReportsGeneration100()
{
    // A population of 1 fixes within a few generations; the graph shows 20,
    // while the final values describe generation 100.
    Drift d;
    d.set("20", "1", "0.5");
    d.window.affichecourbeClick();
    const double last = d.window.store.courbes[0][100];
    QVERIFY(last == 0.0 || last == 1.0);
    QCOMPARE(d.result("ff11"), last == 1.0 ? QStringLiteral("1") : QStringLiteral("0"));
    QVERIFY(d.result("dispa").startsWith(last == 1.0 ? "L'allèle 'a'" : "L'allèle 'A'"));
    for (int g = 0; g <= 100; ++g) {
        const double p = d.window.store.courbes[0][g];
        QVERIFY(p == 0.0 || p == 0.5 || p == 1.0);
    }
}

namespace {

// A seed whose two draws below 10000 give `count` genes of allele 1 at p = 0.5.
uint32_t seedDrawing(int count)
{
    for (uint32_t seed = 0;; ++seed) {
        RandomSource source([] { return uint64_t(0); }, seed);
        const int drawn = (source.drawBelow(10000) < 5000) + (source.drawBelow(10000) < 5000);
        if (drawn == count)
            return seed;
    }
}

} // namespace

void DriftWindowTest::lossAtGeneration100()
{
    // N = 1: both alleles stay for 99 generations, allele 1 is lost at the 100th.
    Drift d;
    const uint32_t keep = seedDrawing(1), lose = seedDrawing(0);
    int generation = 0;
    d.clock = [&] { return uint64_t(++generation < 100 ? keep : lose); };
    d.set("20", "1", "0.5");
    d.window.affichecourbeClick();
    QCOMPARE(generation, 100);
    QCOMPARE(d.window.store.courbes[0][99], 0.5);
    QCOMPARE(d.window.store.courbes[0][100], 0.0);
    QCOMPARE(d.result("dispa"), QStringLiteral("L'allèle 'A' a disparu à la 100ème génération."));
    QCOMPARE(d.result("ff22"), QStringLiteral("1"));
}

void DriftWindowTest::refusals_data()
{
    QTest::addColumn<QStringList>("inputs");  // nbgen, effectif, f0
    QTest::addColumn<QString>("warning");
    QTest::newRow("nbgen 0") << QStringList{"0", "50", "0.5"} << RunWarnings::kGenerations;
    QTest::newRow("nbgen 201") << QStringList{"201", "50", "0.5"} << RunWarnings::kGenerations;
    QTest::newRow("effectif 0") << QStringList{"100", "0", "0.5"} << RunWarnings::kPopulation;
    QTest::newRow("effectif negative") << QStringList{"100", "-3", "0.5"} << RunWarnings::kPopulation;
    QTest::newRow("effectif too large") << QStringList{"100", "10000001", "0.5"} << RunWarnings::kPopulation;
    QTest::newRow("f0 negative") << QStringList{"100", "50", "-0.1"} << RunWarnings::kFrequency;
    QTest::newRow("f0 above 1") << QStringList{"100", "50", "1.5"} << RunWarnings::kFrequency;
}

void DriftWindowTest::refusals()
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, warning);
    Drift d;
    d.set(qPrintable(inputs[0]), qPrintable(inputs[1]), qPrintable(inputs[2]));
    d.window.affichecourbeClick();
    QCOMPARE(d.dialogs.warnings, QStringList{warning});
    QCOMPARE(d.results.writes, QStringList({"nom11", "nom12", "nom22", "dispa"}));
    QCOMPARE(d.window.store.numcourbe, 1);
    QVERIFY(!d.window.store.holdsCurve(1));
}

void DriftWindowTest::razPathWritesNoNumbers()
{
    Drift d;
    d.window.store.raz = true;
    d.set("30", "0", "7");  // not checked while a reset is pending
    d.window.affichecourbeClick();
    QVERIFY(d.dialogs.warnings.isEmpty());
    QCOMPARE(d.results.writes, QStringList({"nom11", "nom12", "nom22", "dispa"}));
    QCOMPARE(d.window.nbgen, 30);
    QCOMPARE(d.window.effectif, 0);
    QCOMPARE(d.window.f0, 7.0);
    QCOMPARE(d.window.store.numcourbe, 1);
}

void DriftWindowTest::resetKeepsInitialValues()
{
    Drift d;
    d.set("100", "5", "0.3");
    d.window.affichecourbeClick();
    const QString fi11 = d.result("fi11");
    QCOMPARE(fi11, QStringLiteral("0.09"));
    d.window.Effacerlescourbesmmorises1Click();
    QCOMPARE(d.result("fi11"), fi11);
    QCOMPARE(d.result("fi12"), QStringLiteral("0.42"));
    for (const char *emptied : {"ff11", "ff12", "ff22", "wf", "dispa"})
        QVERIFY2(d.result(emptied).isEmpty(), emptied);
    QVERIFY(d.window.store.raz);
}

void DriftWindowTest::commands()
{
    Drift d;
    for (const char *ignored : {"coche100", "coche0", "LANCER"})
        d.controls.send(QLatin1String(ignored));
    QCOMPARE(d.window.store.numcourbe, 1);
    d.results.send(QStringLiteral("lancer"));
    QCOMPARE(d.window.store.numcourbe, 2);
    d.controls.send(QStringLiteral("bascule"));
    QCOMPARE(d.tag, 1);
}

QTEST_MAIN(DriftWindowTest)
#include "tst_drift_window.moc"
