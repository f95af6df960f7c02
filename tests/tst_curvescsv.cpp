// Run captions and the CSV export of the remembered curves.
#include "curvescsv.h"
#include "runrecord.h"

#include <QtTest>

#include <array>
#include <functional>

#include <algorithm>

#include <clocale>
#include <locale>

namespace {

// Only the names, f0, w22 and nbgen vary; w11 and w12 are fixed at 1 and the rest keeps the
// RunRecord defaults. The names are stored as given, which lets csvQuotesHeadings pass a semicolon
// and a double quote through them.
RunRecord selectionRun(const char *a, const char *b, double f0, double w22, int nbgen)
{
    RunRecord run;
    run.model = RunModel::Selection;
    run.nomall1 = a;
    run.nomall2 = b;
    run.f0 = f0;
    run.forces.w11 = 1;
    run.forces.w12 = 1;
    run.forces.w22 = w22;
    run.nbgen = nbgen;
    return run;
}

// A loss of 0 stands for no allele lost: the caption is then expected to equal the heading. With a
// loss generation, allele1Lost picks the name in the sentence, 'A' when true and 'a' when false.
RunRecord driftRun(int effectif, double f0, int nbgen, int loss = 0, bool allele1Lost = false)
{
    RunRecord run;
    run.model = RunModel::Drift;
    run.nomall1 = "A";
    run.nomall2 = "a";
    run.effectif = effectif;
    run.f0 = f0;
    run.nbgen = nbgen;
    run.lossGeneration = loss;
    run.allele1Lost = allele1Lost;
    return run;
}

// A store after the memory was emptied, with `values` written into memory
// row `row`, which is taken to hold generations 0..values.size() - 1.
void putCurve(CurveStore &store, int row, std::initializer_list<double> values)
{
    int g = 0;
    for (double v : values)
        store.courbes[row][g++] = v;
    // The loop leaves g one past the last value written, so three values give a last generation of
    // 2.
    store.lastGeneration[row] = g - 1;
}

// The size is passed along so that the copy does not stop at a zero byte. Comparing raw bytes also
// checks the byte order mark and the line ends.
QByteArray bytes(const std::string &text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace

// Makes RunRecord known to Qt's meta-type system, through which the data tables store such a
// column and QFETCH reads it back. The macro has to stay outside the anonymous namespace.
Q_DECLARE_METATYPE(RunRecord)

class CurvesCsvTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs slots by name: the one ending in _data fills a table, then its partner runs
    // once per row. Renaming one of a pair means renaming the other, or the test finds no data to
    // fetch.
    void captions_data();
    void captions();
    void captionsIgnoreTheLocale();
    void everySettingNamed_data();
    void everySettingNamed();
    void shortestDecimals_data();
    void shortestDecimals();
    void rowsInOrderMade_data();
    void rowsInOrderMade();
    void csvOfAKnownStore();
    void csvQuotesHeadings();
    void csvOfALaunchOfSeveralPopulations();
    void emptyMemoryGivesTheHeaderAlone();
};

// Each row holds a run and its two texts. The heading tells the settings; the caption repeats it
// and adds what happened to an allele, so rows that give the same text twice expect nothing to be
// added.
void CurvesCsvTest::captions_data()
{
    QTest::addColumn<RunRecord>("run");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("caption");
    const QString selection = QStringLiteral(
        "Sélection naturelle — allèles A et a, f0 = 0,5, valeurs sélectives A//A 1, A//a 1, a//a 0,8, 100 générations");
    QTest::newRow("selection") << selectionRun("A", "a", 0.5, 0.8, 100) << selection << selection;
    // A run of 1 generation takes the singular noun, and a fitness of 0 is still written out.
    const QString oneGeneration = QStringLiteral(
        "Sélection naturelle — allèles B et b, f0 = 0,1, valeurs sélectives B//B 1, B//b 1, b//b 0, 1 génération");
    QTest::newRow("one generation") << selectionRun("B", "b", 0.1, 0, 1) << oneGeneration << oneGeneration;
    const QString drift = QStringLiteral("Dérive génétique — N = 50, f0 = 0,5, 100 générations");
    // The loss is a result and not a setting, so it shows in the caption while the heading stays
    // the same as for a run that lost nothing.
    QTest::newRow("drift, allele 1 lost")
        << driftRun(50, 0.5, 100, 69, true) << drift
        << drift + QStringLiteral(" ; l'allèle 'A' a disparu à la 69ème génération.");
    QTest::newRow("drift, allele 2 lost")
        << driftRun(50, 0.5, 100, 7, false) << drift
        << drift + QStringLiteral(" ; l'allèle 'a' a disparu à la 7ème génération.");
    QTest::newRow("drift, none lost") << driftRun(50, 0.5, 100) << drift << drift;

    // Forces other than the defaults are named; a zero rate beside another is too.
    RunRecord selected = driftRun(20, 0.1, 100);
    // The braces give the fitnesses of A//A, A//a and a//a, then the mutation rates A→a and a→A.
    // One fitness away from 1 brings all three into the heading, including the a//a left at 1.
    selected.forces = Forces{1.2, 1.1, 1, 0, 0};
    const QString selectedHeading = QStringLiteral(
        "Dérive génétique — N = 20, f0 = 0,1, valeurs sélectives A//A 1,2, A//a 1,1, a//a 1, 100 générations");
    QTest::newRow("drift under selection") << selected << selectedHeading << selectedHeading;
    RunRecord mutated = driftRun(20, 0.1, 100);
    mutated.forces = Forces{1, 1, 1, 0.001, 0};
    const QString mutatedHeading
        = QStringLiteral("Dérive génétique — N = 20, f0 = 0,1, mutation A→a 0,001, a→A 0, 100 générations");
    QTest::newRow("drift under mutation") << mutated << mutatedHeading << mutatedHeading;
    RunRecord selectionMutated = selectionRun("A", "a", 0.5, 0.8, 100);
    // mu21 is the rate from a to A. Its value keeps the exponent form 1e-05, as that is how the
    // shortest decimal comes out.
    selectionMutated.forces.mu21 = 1e-05;
    const QString selectionMutatedHeading = QStringLiteral(
        "Sélection naturelle — allèles A et a, f0 = 0,5, valeurs sélectives A//A 1, A//a 1, a//a 0,8, "
        "mutation A→a 0, a→A 1e-05, 100 générations");
    QTest::newRow("selection with mutation") << selectionMutated << selectionMutatedHeading << selectionMutatedHeading;
    // Generation 0 given as genotypes, off Hardy–Weinberg: the same p0, another run.
    RunRecord fromGenotypes = selectionRun("A", "a", 0.6, 0.8, 100);
    // These genotypes give p0 = 0.5 + 0.2 / 2 = 0.6, the f0 above, whereas Hardy–Weinberg at 0.6
    // would be 0.36, 0.48 and 0.16. The heading must therefore carry both f0 and the three
    // genotypes.
    fromGenotypes.genotypes0 = std::array<double, 3>{0.5, 0.2, 0.3};
    const QString fromGenotypesHeading = QStringLiteral(
        "Sélection naturelle — allèles A et a, f0 = 0,6, génotypes initiaux A//A 0,5, A//a 0,2, a//a 0,3, "
        "valeurs sélectives A//A 1, A//a 1, a//a 0,8, 100 générations");
    QTest::newRow("selection from genotypes") << fromGenotypes << fromGenotypesHeading << fromGenotypesHeading;
    // An allele lost and brought back is said so.
    RunRecord returned = driftRun(50, 0.5, 100, 175, false);
    // The flag adds to the loss sentence instead of replacing it. The loss generation, 175, is
    // printed as recorded even though it lies past the run's 100 generations.
    returned.lossUndone = true;
    QTest::newRow("drift, lost then back")
        << returned << drift << drift + QStringLiteral(" ; l'allèle 'a' a disparu à la 175ème génération, puis est revenu.");

    // Migration and the sizes, after the forces; a source without migration
    // and a growth of 0 are not named.
    const auto withAdditions = [](const std::function<void(RunRecord &)> &set) {
        // A new run is built on each call, so what one row sets cannot leak into the next.
        RunRecord run = driftRun(500, 0.5, 30);
        set(run);
        return run;
    };
    const QString start = QStringLiteral("Dérive génétique — N = 500, f0 = 0,5");
    // A bottleneck is named by its first and last generation: starting at 5 and lasting 2 it
    // covers 5 to 5 + 2 - 1 = 6, and with the default duration it is a single generation. When a
    // list of sizes is set, the list is named and the bottleneck is left out, as the row that sets
    // both expects.
    const std::pair<const char *, std::pair<RunRecord, QString>> additions[] = {
        {"mainland", {withAdditions([](RunRecord &r) { r.migration = 0.01; r.psource = 0.5; }),
                      start + ", migration 0,01 (source 0,5), 30 générations"}},
        {"island model", {withAdditions([](RunRecord &r) { r.migration = 0.1; }), start + ", migration 0,1, 30 générations"}},
        {"source without migration", {withAdditions([](RunRecord &r) { r.psource = 0.5; }), start + ", 30 générations"}},
        {"bottleneck", {withAdditions([](RunRecord &r) { r.goulot = 11; r.debutgoulot = 5; r.dureegoulot = 2; }),
                        start + ", goulot 11 aux générations 5 à 6, 30 générations"}},
        {"bottleneck of one generation", {withAdditions([](RunRecord &r) { r.goulot = 4; r.debutgoulot = 3; }),
                                          start + ", goulot 4 à la génération 3, 30 générations"}},
        {"founders growing", {withAdditions([](RunRecord &r) { r.fondateurs = 20; r.croissance = 5; }),
                              start + ", fondateurs 20 (+5 % par génération), 30 générations"}},
        {"founders alone", {withAdditions([](RunRecord &r) { r.fondateurs = 20; }), start + ", fondateurs 20, 30 générations"}},
        {"a list, migration and a seed", {withAdditions([](RunRecord &r) { r.effectifs = {10, 20}; r.goulot = 3; r.migration = 0.2; r.seed = 7; }),
                                          start + ", migration 0,2, effectifs 10 20, 30 générations, graine 7"}},
        {"consanguinity", {withAdditions([](RunRecord &r) { r.consang = 0.5; }), start + ", consanguinité 0,5, 30 générations"}},
        {"selfing", {withAdditions([](RunRecord &r) { r.autof = 0.25; }), start + ", autofécondation 0,25, 30 générations"}},
        {"random union named by nothing", {withAdditions([](RunRecord &r) { r.consang = 0; r.autof = 0; }),
                                           start + ", 30 générations"}},
    };
    // The same text serves as heading and caption because none of these runs records a loss.
    for (const auto &[name, expected] : additions)
        QTest::newRow(name) << expected.first << expected.second << expected.second;
}

void CurvesCsvTest::captions()
{
    QFETCH(RunRecord, run);
    QFETCH(QString, heading);
    QFETCH(QString, caption);
    // The functions return UTF-8 in a std::string, and fromStdString decodes it as such, so
    // accents and arrows compare as characters.
    QCOMPARE(QString::fromStdString(runHeading(run)), heading);
    QCOMPARE(QString::fromStdString(runCaption(run)), caption);
}

void CurvesCsvTest::everySettingNamed_data()
{
    QTest::addColumn<RunRecord>("run");
    QTest::addColumn<RunRecord>("like");  // the same run but for that setting
    // Each member of the scenario that changes a run, set apart from its
    // default (or from a neighbour setting) on a run that has all else alike.
    const auto drift = [](const std::function<void(RunRecord &)> &set) {
        RunRecord run = driftRun(500, 0.5, 30);
        set(run);
        return run;
    };
    // The empty setter gives the plain run that most rows are compared with.
    const RunRecord base = drift([](RunRecord &) {});
    QTest::newRow("N") << drift([](RunRecord &r) { r.effectif = 501; }) << base;
    QTest::newRow("f0") << drift([](RunRecord &r) { r.f0 = 0.4; }) << base;
    QTest::newRow("nbgen") << drift([](RunRecord &r) { r.nbgen = 31; }) << base;
    QTest::newRow("fitness") << drift([](RunRecord &r) { r.forces.w22 = 0.9; }) << base;
    QTest::newRow("mutation") << drift([](RunRecord &r) { r.forces.mu21 = 1e-4; }) << base;
    QTest::newRow("seed") << drift([](RunRecord &r) { r.seed = 12; }) << base;
    const RunRecord islands = drift([](RunRecord &r) { r.migration = 0.1; });
    QTest::newRow("migration") << islands << base;
    // Compared with the run that already has migration, not with the base: a source alone is not
    // named, and against the base the migration would make the headings differ whatever happened
    // to the source.
    QTest::newRow("psource") << drift([](RunRecord &r) { r.migration = 0.1; r.psource = 0.2; }) << islands;
    const RunRecord bottleneck = drift([](RunRecord &r) { r.goulot = 5; });
    QTest::newRow("goulot") << bottleneck << base;
    // The start and the duration are compared with a run having the same bottleneck, so that the
    // difference can come from that one setting alone.
    QTest::newRow("debutgoulot") << drift([](RunRecord &r) { r.goulot = 5; r.debutgoulot = 2; }) << bottleneck;
    QTest::newRow("dureegoulot") << drift([](RunRecord &r) { r.goulot = 5; r.dureegoulot = 3; }) << bottleneck;
    const RunRecord founders = drift([](RunRecord &r) { r.fondateurs = 20; });
    QTest::newRow("fondateurs") << founders << base;
    QTest::newRow("croissance") << drift([](RunRecord &r) { r.fondateurs = 20; r.croissance = 10; }) << founders;
    const RunRecord list = drift([](RunRecord &r) { r.effectifs = {30, 40}; });
    QTest::newRow("effectifs") << list << base;
    // The same sizes in another order are another run, so the heading has to keep the order of the
    // list.
    QTest::newRow("another list") << drift([](RunRecord &r) { r.effectifs = {40, 30}; }) << list;
    QTest::newRow("consang") << drift([](RunRecord &r) { r.consang = 0.5; }) << base;
    QTest::newRow("autof") << drift([](RunRecord &r) { r.autof = 0.5; }) << base;
    const RunRecord selection = selectionRun("A", "a", 0.5, 0.8, 30);
    RunRecord fromGenotypes = selection;
    // These are exactly the Hardy–Weinberg shares for f0 = 0.5, so the numbers add nothing to f0.
    // Having been given as genotypes is enough to be named.
    fromGenotypes.genotypes0 = std::array<double, 3>{0.25, 0.5, 0.25};
    QTest::newRow("genotypes0 at Hardy–Weinberg") << fromGenotypes << selection;
}

// Two runs that differ in one setting never share a heading: every setting
// of the scenario that changes a run is named once it leaves its default.
void CurvesCsvTest::everySettingNamed()
{
    QFETCH(RunRecord, run);
    QFETCH(RunRecord, like);
    // A failure means both headings are the same text, so printing one of them is enough.
    QVERIFY2(runHeading(run) != runHeading(like), runHeading(run).c_str());
}

// The locale is state of the whole process, so the test saves it, computes its strings under the
// French one and restores it before checking. The old name is kept in a std::string because a
// later setlocale call may overwrite the text it returned.
void CurvesCsvTest::captionsIgnoreTheLocale()
{
    // A French process locale writes decimal commas through printf and streams.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale returns null and changes nothing, so the test can be skipped here without
    // restoring anything.
    if (!std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        QSKIP("the fr_FR.UTF-8 locale is not installed");
    // Streams follow the C++ global locale, printf the C one, so both are switched.
    const std::locale globalBefore = std::locale::global(std::locale("fr_FR.UTF-8"));
    const std::string heading = runHeading(driftRun(1000, 0.25, 100));
    const std::string cell = shortestDecimal(1234.5, ',');
    // Restored before the comparisons because a failing QCOMPARE leaves the function at once, and
    // shortestDecimals relies on the C locale for stod. The C++ locale goes first: setting a named
    // one also sets the C locale, which the next line then puts back to its saved value.
    std::locale::global(globalBefore);
    std::setlocale(LC_ALL, before.c_str());
    // French formatting would also group thousands, so 1000 and 1234,5 check that no group
    // separator slips in.
    QCOMPARE(QString::fromStdString(heading), QStringLiteral("Dérive génétique — N = 1000, f0 = 0,25, 100 générations"));
    QCOMPARE(QString::fromStdString(cell), QStringLiteral("1234,5"));
}

void CurvesCsvTest::shortestDecimals_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("tenth") << 0.1 << "0,1";
    // Sixteen digits are needed here for the text to read back as the same double, while 0.1 needs
    // a single one.
    QTest::newRow("two thirds, every digit") << 2.0 / 3.0 << "0,6666666666666666";
    QTest::newRow("whole") << 1.0 << "1";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative") << -0.25 << "-0,25";
    QTest::newRow("tiny") << 1e-7 << "1e-07";
    QTest::newRow("beyond three decimals") << 0.12345 << "0,12345";
}

void CurvesCsvTest::shortestDecimals()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    const std::string decimal = shortestDecimal(value, ',');
    QCOMPARE(QString::fromStdString(decimal), text);
    // The dot form is the one read back: in the C locale stod stops at a comma and would read 0,1
    // as 0.
    std::string dotted = shortestDecimal(value, '.');
    QCOMPARE(std::stod(dotted.c_str()), value);  // reads back exactly (stod in the C locale here)
}

// numcourbe is the row the next run will take. Once the ring is full that row holds the oldest
// curve, so the order starts there, wraps after row 10 and skips rows marked empty.
void CurvesCsvTest::rowsInOrderMade_data()
{
    QTest::addColumn<int>("numcourbe");
    QTest::addColumn<QList<int>>("holding");
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("none") << 1 << QList<int>{} << QList<int>{};
    // Starting from row 3, rows 3 to 10 are empty and are passed over, then 1 and 2 follow.
    QTest::newRow("first two") << 3 << QList<int>{1, 2} << QList<int>{1, 2};
    QTest::newRow("all ten, next is 1") << 1 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}
                                        << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Runs 11 and 12 took rows 1 and 2, which leaves run 3 as the oldest and puts rows 1 and 2
    // last.
    QTest::newRow("twelve runs: 3 is the oldest") << 3 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}
                                                  << QList<int>{3, 4, 5, 6, 7, 8, 9, 10, 1, 2};
}

void CurvesCsvTest::rowsInOrderMade()
{
    QFETCH(int, numcourbe);
    QFETCH(QList<int>, holding);
    QFETCH(QList<int>, order);
    CurveStore store;
    store.emptyMemory();
    // Writing generation 0 is enough to make a row count as held, since it replaces the empty mark
    // there.
    for (int r : holding)
        store.courbes[r][0] = 0.5;
    store.numcourbe = numcourbe;
    // The leading :: reaches the function under test; without it the name would mean this test
    // slot, which hides it inside the class.
    const std::vector<int> rows = ::rowsInOrderMade(store);
    QCOMPARE(QList<int>(rows.begin(), rows.end()), order);
}

void CurvesCsvTest::csvOfAKnownStore()
{
    // Row 2 was made before row 1 (the ring wrapped); row 5 is marked empty.
    CurveStore store;
    store.emptyMemory();
    putCurve(store, 2, {0.5, 2.0 / 3.0, 0.1});
    putCurve(store, 1, {0.25, 1e-7});
    // Generation 0 of row 5 still carries the empty mark, so the value beside it must not bring
    // the row into the file.
    store.courbes[5][1] = 0.75;  // left by an earlier run: not exported
    // With row 2 next in the ring, the order is 2 and then 1, which sets the order of the columns.
    store.numcourbe = 2;
    RunLog runs;
    runs.record(2, selectionRun("A", "a", 0.5, 0, 2));
    runs.record(1, driftRun(50, 0.25, 1));

    const QByteArray expected = QByteArray("\xEF\xBB\xBF")
                                + QStringLiteral("génération;Sélection naturelle — allèles A et a, f0 = 0,5, valeurs "
                                                 "sélectives A//A 1, A//a 1, a//a 0, 2 générations;Dérive génétique — "
                                                 "N = 50, f0 = 0,25, 1 génération\r\n")
                                      .toUtf8()
                                + "0;0,5;0,25\r\n"
                                  "1;0,6666666666666666;1e-07\r\n"
                                  "2;0,1;\r\n";
    QCOMPARE(bytes(curvesCsv(store, runs)), expected);
}

void CurvesCsvTest::csvQuotesHeadings()
{
    CurveStore store;
    store.emptyMemory();
    putCurve(store, 1, {0.5});
    RunLog runs;
    // One name holds the separator and the other the quote character, the two cases that force a
    // cell to be quoted.
    runs.record(1, selectionRun("x;y", "z\"", 0.5, 1, 100));
    const QByteArray csv = bytes(curvesCsv(store, runs));
    // Skips the three bytes of the byte order mark and stops before the line end, hence the 3
    // taken off the length.
    const QByteArray header = csv.mid(3, csv.indexOf("\r\n") - 3);
    // The whole cell is put in quotes and each quote inside is doubled, so z" becomes z"" at its
    // four places. The fitnesses are all 1 and still named, as a selection run states them where a
    // drift run leaves them out.
    QCOMPARE(QString::fromUtf8(header),
             QStringLiteral("génération;\"Sélection naturelle — allèles x;y et z\"\", f0 = 0,5, valeurs sélectives "
                            "x;y//x;y 1, x;y//z\"\" 1, z\"\"//z\"\" 1, 100 générations\""));
}

void CurvesCsvTest::csvOfALaunchOfSeveralPopulations()
{
    // An earlier single run in row 1; a launch of three populations whose
    // last two took rows 2 and 3 (the first, beyond the store, lives only in
    // the launch). Every population follows the earlier run, in launch order.
    CurveStore store;
    store.emptyMemory();
    putCurve(store, 1, {0.5, 0.25});
    putCurve(store, 2, {0.5, 0.75});
    putCurve(store, 3, {0.5, 1});
    store.numcourbe = 4;
    RunLog runs;
    runs.record(1, driftRun(50, 0.5, 1));
    // Three populations over one generation, so each trajectory has two values, generations 0 and
    // 1.
    LaunchHistory launch{driftRun(8, 0.5, 1), DriftTrajectories(3, 1)};
    // The records copied from launch.run below carry this same number, which ties rows 2 and 3 to
    // the launch.
    launch.run.launch = 7;
    launch.run.populations = 3;
    for (int i = 0; i < 3; ++i) {
        const double values[3][2] = {{0.5, 0}, {0.5, 0.75}, {0.5, 1}};
        std::copy(values[i], values[i] + 2, launch.trajectories.curve(i));
        // Population 1 gets no row. For the others i + 1 is both the memory row and the population
        // number counted from 1: i = 1 gives row 2 and population 2.
        if (i > 0) {
            RunRecord population = launch.run;
            population.population = i + 1;
            runs.record(i + 1, population);
        }
    }
    // Four curves and no more: populations 2 and 3 exist both in the store and in the launch but
    // appear once. The 0 in the second column of curves can come from the launch alone.
    const QByteArray expected = QByteArray("\xEF\xBB\xBF")
                                + QStringLiteral("génération;Dérive génétique — N = 50, f0 = 0,5, 1 génération;"
                                                 "Population 1 sur 3 — Dérive génétique — N = 8, f0 = 0,5, 1 génération;"
                                                 "Population 2 sur 3 — Dérive génétique — N = 8, f0 = 0,5, 1 génération;"
                                                 "Population 3 sur 3 — Dérive génétique — N = 8, f0 = 0,5, 1 génération\r\n")
                                      .toUtf8()
                                + "0;0,5;0,5;0,5;0,5\r\n"
                                  "1;0,25;0;0,75;1\r\n";
    QCOMPARE(bytes(curvesCsv(store, runs, &launch)), expected);
}

void CurvesCsvTest::emptyMemoryGivesTheHeaderAlone()
{
    CurveStore store;
    store.emptyMemory();
    // With no curve the header has no separator, yet keeps the mark and the line end. A hex escape
    // runs on through any hex digits after it; the g, n and r that follow here are not hex digits,
    // so each escape ends where it should.
    QCOMPARE(bytes(curvesCsv(store, RunLog{})), QByteArray("\xEF\xBB\xBFg\xC3\xA9n\xC3\xA9ration\r\n"));
}

QTEST_APPLESS_MAIN(CurvesCsvTest)
#include "tst_curvescsv.moc"
