// Genotypes in both windows: the selection window's generation 0 given as
// genotypes, the "Génotypes" view, and the Hardy–Weinberg test window.
#include "canvas.h"
#include "drawingsurface.h"
#include "figure.h"
#include "graphexport.h"
#include "hardyweinbergwindow.h"
#include "memorypanel.h"
#include "namedcolors.h"
#include "printedgraph.h"
#include "recordingdialogs.h"
#include "scenariofile.h"
#include "scenariosession.h"
#include "uderive.h"
#include "uprincipale.h"

#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// Member order matters here. The window is built from the addresses of tag and dialogs, so they
// are declared first, and C++ then also destroys them after it. The panels come in later, through
// attachPanels. Each test builds its own fixture, so no curves or panel values carry over from one
// test to the next.
struct Selection {
    RecordingDialogs dialogs;
    int tag = 1;
    MemoryPanel controls, results;
    TFormPrincipale window{WindowContext{&tag, nullptr, &dialogs}};

    Selection()
    {
        window.attachPanels(&controls, &results);
        window.layoutClientArea(1024, 748);
        window.setDefaults();
        // The tests read row courbes[0] after a first run, so a fixture starts with the memory
        // emptied.
        window.store.emptyMemory();
        window.store.raz = false;
        // Panel fields are text, keyed by name. The starting case is neutral, with p = 0.5 over
        // 100 generations. It has no d0, h0 or r0 entry, so f0 sets generation 0 until a test adds
        // them.
        controls.values = {{"nomall1", "A"}, {"nomall2", "a"}, {"nbgen", "100"}, {"f0", "0.5"},
                           {"w11", "1"},     {"w12", "1"},     {"w22", "1"}};
    }
    double result(const char *name) const { return results.values.value(QLatin1String(name)).toDouble(); }
};

// The drift counterpart of Selection. The window takes random in its constructor, so random stands
// before it, and tick stands before random, whose clock advances it.
struct Drift {
    RecordingDialogs dialogs;
    int tag = 2;
    uint64_t tick = 0;
    // A fake clock: successive calls return 7919, 15838 and so on, which makes runs repeatable and
    // lets a test see from tick whether the clock was consulted again. The lambda captures this,
    // so a fixture must stay where it was built and not be copied.
    RandomSource random{[this] { return tick += 7919; }};
    MemoryPanel controls, results;
    TFormDerive window{WindowContext{&tag, nullptr, &dialogs}, random};

    Drift()
    {
        window.attachPanels(&controls, &results);
        window.layoutClientArea(1024, 748);
        window.setDefaults();
        window.store.emptyMemory();
        window.store.raz = false;
        controls.values = {{"nomall1", "A"}, {"nomall2", "a"}, {"nbgen", "100"}, {"effectif", "50"}, {"f0", "0.5"}};
    }
};

// Pixels in any of the genotypes' colours.
int genotypePixels(const QImage &image)
{
    int count = 0;
    // QColor::rgb() is opaque, and RGB32 pixels read back with alpha 0xff, so the equality below
    // compares colour alone. The match is exact: a pixel blended by smoothing does not count,
    // which is why callers ask for a minimum number and not an exact one.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            for (const QColor &c : kGenotypeColors)
                count += rgb.pixel(x, y) == c.rgb() ? 1 : 0;
    return count;
}

// The colours in column x of `image` between rows `top` and `bottom`.
QSet<QRgb> coloursIn(const QImage &image, int x, int top, int bottom)
{
    QSet<QRgb> found;
    // Row bottom is excluded. Forcing the alpha bits makes the values comparable with
    // QColor::rgb().
    for (int y = top; y < bottom; ++y)
        found.insert(image.pixel(x, y) | 0xff000000u);
    return found;
}

// The rightmost column holding a pixel of `colour` in rows top..bottom; -1 if none.
int rightmost(const QImage &image, const QColor &colour, int top, int bottom)
{
    // Columns are scanned from the right, so the first hit is the answer. Row bottom is excluded
    // here too.
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = top; y < bottom; ++y)
            if (image.pixel(x, y) == colour.rgb())
                return x;
    return -1;
}

// The tolerance is absolute up to 1 and relative beyond it: 1e-12 for an expected 0.5, 5e-11 for
// an expected 50. A NaN on either side compares false, so it fails the check.
bool near(double a, double b)
{
    return std::abs(a - b) <= 1e-12 * std::max(1.0, std::abs(b));
}

// One generation of selection on zygotes at Hardy–Weinberg, as in any
// textbook: p' = (w11 p² + w12 pq) / (w11 p² + 2 w12 pq + w22 q²).
double nextByTextbook(double p, double w11, double w12, double w22)
{
    // For p = 0.5 and fitnesses 1, 0.5, 0.25, this gives (0.25 + 0.125) / (0.25 + 0.25 + 0.0625) =
    // 2/3. The denominator is the mean fitness and must not be zero.
    const double q = 1 - p;
    return (w11 * p * p + w12 * p * q) / (w11 * p * p + 2 * w12 * p * q + w22 * q * q);
}

} // namespace

// Qt Test runs the private slots as tests and pairs each slot ending in _data with the test of the
// same name, which then runs once per row. Renaming one of a pair without the other separates
// them.
class GenotypesTest : public QObject {
    Q_OBJECT
private slots:
    void initialGenotypes_data();
    void initialGenotypes();
    void screenReaderHearsTheGenotypes();
    void initialGenotypeRefusals_data();
    void initialGenotypeRefusals();
    void blankGenotypeFieldsChangeNothing();
    void viewOnlyRepaints();
    void viewOnEveryOutput();
    void coincidingLinesStayApart_data();
    void coincidingLinesStayApart();
    void driftViewShowsItsIndividuals();
    void scenarioFileTicksTheView();
    void testWindowRefusesBadCounts_data();
    void testWindowRefusesBadCounts();
    void testWindowShowsTheTest();
};

// The rows under selection are chosen so that a program wrongly starting from Hardy–Weinberg
// proportions would fail. With p0 = 0.5 and fitnesses 1, 0.5, 0.25, those proportions would give
// wi = 0.5625 and p1 = 2/3, not 0.55 and 7/11. In the last row they would give wi = 0.868 instead
// of 0.85.
void GenotypesTest::initialGenotypes_data()
{
    QTest::addColumn<QStringList>("genotypes");  // d0, h0, r0
    QTest::addColumn<QStringList>("fitnesses");
    QTest::addColumn<double>("p0");
    QTest::addColumn<double>("wi");
    QTest::addColumn<double>("p1");
    // Homozygotes only: no heterozygote at generation 0, half of them at 1.
    QTest::newRow("0.5/0/0.5 neutral") << QStringList{"0.5", "0", "0.5"} << QStringList{"1", "1", "1"} << 0.5 << 1.0
                                       << 0.5;
    // wi = 0.2 + 0.5·0.6 + 0.25·0.2 = 0.55; p1 = (0.2 + 0.5·0.3) / 0.55 = 7/11.
    QTest::newRow("selection on an excess of heterozygotes")
        << QStringList{"0.2", "0.6", "0.2"} << QStringList{"1", "0.5", "0.25"} << 0.5 << 0.55 << 7.0 / 11;
    // wi = 0.1·0.9 + 0.2 + 0.7·0.8 = 0.85; p1 = (0.09 + 0.1) / 0.85.
    QTest::newRow("p0 = 0.2 under selection")
        << QStringList{"0.1", "0.2", "0.7"} << QStringList{"0.9", "1", "0.8"} << 0.2 << 0.85 << 0.19 / 0.85;
}

void GenotypesTest::initialGenotypes()
{
    QFETCH(QStringList, genotypes);
    QFETCH(QStringList, fitnesses);
    QFETCH(double, p0);
    QFETCH(double, wi);
    QFETCH(double, p1);
    Selection s;
    const char *names[] = {"d0", "h0", "r0"}, *weights[] = {"w11", "w12", "w22"};
    // One index ties each genotype to its fitness: d0 with w11, h0 with w12, r0 with w22. The
    // lists in the data rows follow the same order.
    for (int i = 0; i < 3; ++i) {
        s.controls.values[QLatin1String(names[i])] = genotypes[i];
        s.controls.values[QLatin1String(weights[i])] = fitnesses[i];
    }
    s.controls.values[QStringLiteral("f0")] = QString();  // replaced by the genotypes
    s.window.affichecourbeClick();
    QVERIFY2(s.dialogs.warnings.isEmpty(), qPrintable(s.dialogs.warnings.join('|')));
    // The allele frequency comes from the genotypes as d0 + h0/2, for instance 0.1 + 0.2/2 = 0.2
    // in the last row.
    QVERIFY(near(s.result("fi1"), p0));
    QVERIFY(near(s.result("fi11"), genotypes[0].toDouble()));
    QVERIFY(near(s.result("fi12"), genotypes[1].toDouble()));
    QVERIFY(near(s.result("fi22"), genotypes[2].toDouble()));
    QVERIFY(near(s.result("wi"), wi));
    // This points into the store and is not a copy, so the checks made after the view is switched
    // on read the store as it is then.
    const double *curve = s.window.store.courbes[0];
    QVERIFY(near(curve[0], p0));
    QVERIFY(near(curve[1], p1));
    // From generation 1 on, zygotes at Hardy–Weinberg: the textbook recurrence.
    const double w[] = {fitnesses[0].toDouble(), fitnesses[1].toDouble(), fitnesses[2].toDouble()};
    // The recurrence assumes zygotes at Hardy–Weinberg, which generation 0 need not be, so it
    // starts from p1. Starting from p0 in the second row would give 2/3 at generation 1 where the
    // curve has 7/11.
    double p = p1;
    for (int g = 2; g <= 100; ++g) {
        p = nextByTextbook(p, w[0], w[1], w[2]);
        QVERIFY2(std::abs(curve[g] - p) < 1e-12, qPrintable(QString::number(g)));
    }
    // The view: generation 0 as given, then p², 2pq, q² of each generation.
    s.window.Genotypes1Click();
    const GenotypeLayer layer = s.window.genotypeLayer();
    // 100 generations make 101 entries, because generation 0 is included.
    QCOMPARE(layer.series.observed.size(), size_t(101));
    // QCOMPARE on doubles uses a relative tolerance, so where the row gives no heterozygotes the
    // view must hold exactly 0.
    QCOMPARE(layer.series.observed[0].f12, genotypes[1].toDouble());
    for (int g : {1, 2, 50, 100}) {
        const double pg = curve[g];
        const Genotypes &seen = layer.series.observed[size_t(g)];
        QVERIFY(near(seen.f11, pg * pg) && near(seen.f12, 2 * pg * (1 - pg)) && near(seen.f22, (1 - pg) * (1 - pg)));
    }
    // The reference proportions at generation 0 come from p0, not from the genotypes given. In the
    // first row they show 0.5 heterozygotes beside the observed 0.
    QVERIFY(near(layer.series.hardyWeinberg[0].f12, 2 * p0 * (1 - p0)));
}

void GenotypesTest::screenReaderHearsTheGenotypes()
{
    Selection s;
    s.controls.values[QStringLiteral("nbgen")] = QStringLiteral("10");
    s.controls.values[QStringLiteral("d0")] = QStringLiteral("0.5");
    s.controls.values[QStringLiteral("h0")] = QStringLiteral("0");
    s.controls.values[QStringLiteral("r0")] = QStringLiteral("0.5");
    s.window.affichecourbeClick();
    const QString plain = s.window.DXGraph->accessibleDescription();
    QVERIFY(!plain.contains(QStringLiteral("génotypes")));
    s.window.Genotypes1Click();
    const QString said = s.window.DXGraph->accessibleDescription();
    // The view must append its sentences to the description of the curves, after one space, and
    // leave the earlier text unchanged.
    QVERIFY2(said.startsWith(plain + QLatin1Char(' ')), qPrintable(said));
    QVERIFY2(said.endsWith(QStringLiteral("Fréquences des génotypes à la génération 0 : A//A 0,5 ; A//a 0 ; a//a 0,5 ; "
                                          "à la génération 10 : A//A 0,25 ; A//a 0,5 ; a//a 0,25. En tirets, les "
                                          "proportions de Hardy–Weinberg p², 2pq, q² ; à la génération 10 : A//A 0,25 ; "
                                          "A//a 0,5 ; a//a 0,25.")),
             qPrintable(said));
}

// Each row breaks one rule at a time. In "sum 0.9" every value lies between 0 and 1, and in
// "negative" the sum is 1, so the range alone is at fault. The lone space in "two of three" counts
// as a blank field. In "one allele" the frequencies are valid, but p = 1 leaves nothing to
// simulate.
void GenotypesTest::initialGenotypeRefusals_data()
{
    QTest::addColumn<QStringList>("genotypes");
    QTest::addColumn<QString>("warning");
    const QString incomplete = QStringLiteral("Donnez les trois fréquences génotypiques initiales (d0, h0 et r0), ou "
                                              "aucune : la fréquence f0 sert alors.");
    const QString frequencies = QStringLiteral("Les fréquences génotypiques initiales (d0, h0, r0) doivent être "
                                               "comprises entre 0 et 1, et leur somme doit être égale à 1.");
    QTest::newRow("d0 alone") << QStringList{"0.5", "", ""} << incomplete;
    QTest::newRow("two of three") << QStringList{"0.5", " ", "0.5"} << incomplete;
    QTest::newRow("sum 0.9") << QStringList{"0.4", "0.1", "0.4"} << frequencies;
    QTest::newRow("negative") << QStringList{"0.6", "-0.2", "0.6"} << frequencies;
    QTest::newRow("one allele") << QStringList{"1", "0", "0"}
                                << QStringLiteral("Il n'y a qu'un seul allèle dans la population\rl'autre ayant une "
                                                  "fréquence nulle).\rLa simulation n'a pas d'intérêt ...");
}

void GenotypesTest::initialGenotypeRefusals()
{
    QFETCH(QStringList, genotypes);
    QFETCH(QString, warning);
    Selection s;
    s.controls.values[QStringLiteral("d0")] = genotypes[0];
    s.controls.values[QStringLiteral("h0")] = genotypes[1];
    s.controls.values[QStringLiteral("r0")] = genotypes[2];
    // The fixture still holds f0 = 0.5 here, so a refusal also shows that the program does not
    // fall back on f0 when the genotypes are faulty. A refused run must give exactly one warning,
    // take no memory row and record no run.
    const int row = s.window.store.numcourbe;
    s.window.affichecourbeClick();
    QCOMPARE(s.dialogs.warnings, QStringList{warning});
    QCOMPARE(s.window.store.numcourbe, row);
    QVERIFY(s.window.runs().newest() == nullptr);
}

void GenotypesTest::blankGenotypeFieldsChangeNothing()
{
    // A panel with the three fields left blank runs as a panel without them.
    Selection without, blank;
    for (const char *name : {"d0", "h0", "r0"})
        blank.controls.values[QLatin1String(name)] = QStringLiteral("  ");
    // Unequal fitness and f0 = 0.3 give a curve that moves, so a difference in how generation 0 is
    // read would show in it.
    for (Selection *s : {&without, &blank}) {
        s->controls.values[QStringLiteral("f0")] = QStringLiteral("0.3");
        s->controls.values[QStringLiteral("w22")] = QStringLiteral("0.7");
        s->window.affichecourbeClick();
    }
    // The writes are compared as well as the final values, so an extra or missing write is caught
    // even if the panel ends up the same.
    QCOMPARE(blank.results.writes, without.results.writes);
    QCOMPARE(blank.results.values, without.results.values);
    // Exact equality, without the tolerance of near: both runs must go through the same
    // arithmetic.
    QVERIFY(std::equal(&blank.window.store.courbes[0][0], &blank.window.store.courbes[0][0] + CurveStore::kColumns,
                       &without.window.store.courbes[0][0]));
}

void GenotypesTest::viewOnlyRepaints()
{
    // By the panel command or the menu: a repaint, with no run, no memory row
    // and no result written.
    Selection s;
    s.controls.values[QStringLiteral("w22")] = QStringLiteral("0.5");
    s.window.affichecourbeClick();
    QVERIFY(!s.window.Genotypes1->isChecked());
    QVERIFY(s.window.Genotypes1->isCheckable());
    const QImage without = s.window.DXGraph->presentedImage();
    QCOMPARE(genotypePixels(without), 0);
    // A copy of the whole store, taken after the run and before the view is touched, to compare
    // with at the end.
    const CurveStore before = s.window.store;
    // The run has already written its results. Clearing the list here means that what it holds at
    // the end can come from the view alone.
    s.results.writes.clear();

    s.controls.send(QStringLiteral("genotypes"));
    QVERIFY(s.window.Genotypes1->isChecked());
    QVERIFY(genotypePixels(s.window.DXGraph->presentedImage()) > 200);
    // The panel command ticked the view and the menu action unticks it, so both must act on the
    // same state. The picture must then return to the earlier one, pixel for pixel.
    s.window.Genotypes1->trigger();
    QVERIFY(!s.window.Genotypes1->isChecked());
    QCOMPARE(s.window.DXGraph->presentedImage(), without);

    QCOMPARE(s.window.store.numcourbe, before.numcourbe);
    // The rows are compared as one flat run of doubles. This needs courbes to be a true
    // two-dimensional array inside the store: with a pointer, sizeof would cover a single element.
    QVERIFY(std::equal(&before.courbes[0][0], &before.courbes[0][0] + sizeof before.courbes / sizeof(double),
                       &s.window.store.courbes[0][0]));
    QVERIFY(s.results.writes.isEmpty());
}

void GenotypesTest::viewOnEveryOutput()
{
    Selection s;
    s.window.affichecourbeClick();
    QCOMPARE(genotypePixels(figureImage(s.window.figureInput())), 0);
    QVERIFY(s.window.shownGenotypeColumns().empty());
    s.window.Genotypes1Click();
    QVERIFY(genotypePixels(figureImage(s.window.figureInput())) > 200);
    // The printed page, from the same layer.
    QImage page(850, 1100, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before anything is drawn on it.
    page.fill(Qt::white);
    {
        // The inner block ends the canvas' life before the page's pixels are counted.
        Canvas canvas(&page);
        const PrintedGraphInput input{s.window.store, 100, true, false, QStringLiteral("A"), 1, {},
                                      s.window.genotypeLayer()};
        drawPrintedPage(canvas, page.size(), input);
    }
    QVERIFY(genotypePixels(page) > 200);

    // The CSV gains the view's six columns after the curves.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("courbes.csv"));
    QVERIFY(s.window.graphExport().exportCurvesTo(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    const QStringList header = lines[0].split(QLatin1Char(';'));
    // Two columns come before the view's six: indices 2 to 4 are the observed genotypes, 5 to 7
    // the Hardy–Weinberg ones. Hence 2pq sits at 6, and the observed a//a at 4. The fixture's f0 =
    // 0.5 makes that last one q² = 0.25, written with a decimal comma.
    QCOMPARE(header.size(), 1 + 1 + 6);
    QCOMPARE(header[2], QStringLiteral("fréquence de A//A"));
    QCOMPARE(header[6], QStringLiteral("2pq (Hardy–Weinberg, A//a)"));
    QCOMPARE(lines[1].split(QLatin1Char(';'))[4], QStringLiteral("0,25"));  // a//a at generation 0

    // Emptying the memory leaves nothing to show.
    s.window.Effacerlescourbesmmorises1Click();
    QVERIFY(s.window.genotypeLayer().empty());
}

void GenotypesTest::coincidingLinesStayApart_data()
{
    QTest::addColumn<bool>("thick");
    QTest::newRow("thin line") << false;
    QTest::newRow("thick line") << true;
}

// The Hardy–Weinberg lesson: half A//A, half a//a at generation 0, then p²,
// 2pq, q² at p = 0.5, so that A//A's line and a//a's coincide at 25 %, and
// the allele's curve and A//a's at 50 %. Between two ticks, each still shows
// its colour; the legend names the allele's curve, and the axis' caption
// the genotypes.
void GenotypesTest::coincidingLinesStayApart()
{
    QFETCH(bool, thick);
    Selection s;
    s.controls.values.insert({{"nbgen", "10"}, {"d0", "0.5"}, {"h0", "0"}, {"r0", "0.5"}});
    s.controls.values[QStringLiteral("f0")] = QString();
    // The thickness is set before the run, so the curve is first drawn with it.
    s.window.raitpais1->setChecked(thick);
    s.window.affichecourbeClick();
    const QImage without = s.window.DXGraph->presentedImage().convertToFormat(QImage::Format_RGB32);
    s.window.Genotypes1Click();
    const QImage image = s.window.DXGraph->presentedImage().convertToFormat(QImage::Format_RGB32);
    // Generation 5.5 of 10, below the legend.
    const int x = 50 + (image.width() - 100) * 55 / 100;
    // From generation 1 to 10 the lines are flat, so a column halfway between two ticks crosses
    // them all. A line hidden under another would leave its colour out of the set.
    const QSet<QRgb> column = coloursIn(image, x, image.height() * 2 / 5, image.height());
    for (const QColor &c : {kGenotypeColors[0], kGenotypeColors[1], kGenotypeColors[2], clRed})
        QVERIFY2(column.contains(c.rgb()), qPrintable(c.name()));
    // The allele's curve in red in the legend, above the curves.
    int legendRed = 0;
    for (int y = 0; y < image.height() / 3; ++y)
        for (int xx = image.width() / 3; xx < image.width(); ++xx)
            legendRed += image.pixel(xx, y) == clRed.rgb() ? 1 : 0;
    QVERIFY(legendRed >= 10);
    // "fréquence de l'allèle A et des génotypes" reaches further right than "fréquence de l'allèle A".
    QVERIFY(rightmost(image, clOlive, 0, 20) > rightmost(without, clOlive, 0, 20) + 50);
}

void GenotypesTest::driftViewShowsItsIndividuals()
{
    // The newest population's individuals as they were drawn, beside p²,
    // 2pq, q² of its curve: at each generation their genes make the curve's
    // frequency, and 50 individuals make whole counts.
    Drift d;
    d.controls.values.insert("nbpop", "3");
    d.window.affichecourbeClick();
    // Read after the run, so that a further draw caused by the view would move it.
    const uint64_t tick = d.tick;
    d.controls.send(QStringLiteral("genotypes"));
    QCOMPARE(d.tick, tick);  // no new history drawn
    const GenotypeLayer layer = d.window.genotypeLayer();
    QCOMPARE(layer.series.observed.size(), size_t(101));
    QCOMPARE(layer.series.hardyWeinberg.size(), size_t(101));
    for (int g = 0; g <= 100; ++g) {
        const Genotypes &seen = layer.series.observed[size_t(g)];
        const double p = d.window.store.courbes[0][g];
        // An A//A carries two copies of A and an A//a one. With 12 A//A and 26 A//a among 50, this
        // is 0.24 + 0.26 = 0.5.
        QVERIFY(near(seen.f11 + seen.f12 / 2, p));
        QVERIFY(near(layer.series.hardyWeinberg[size_t(g)].f12, 2 * p * (1 - p)));
        // 24 heterozygotes among 50 are stored as 0.48, and 0.48·50 must come back to a whole
        // number. Values rebuilt from 2pq would mostly fail this.
        QVERIFY(near(seen.f12 * 50, std::round(seen.f12 * 50)));
    }
    QVERIFY(genotypePixels(d.window.DXGraph->presentedImage()) > 100);
    QCOMPARE(d.window.shownGenotypeColumns().size(), size_t(6));
}

void GenotypesTest::scenarioFileTicksTheView()
{
    const ScenarioFileRead read = parseScenarioFile(R"({"format": "bralune-scenario", "version": 1,
        "fenetre": "selection", "affichage": {"genotypes": true}})");
    // Testing the optional first ends the test with the parser's message before the lines below
    // dereference it.
    QVERIFY2(read.file, qPrintable(read.problem));
    // Comparing with an optional tells true from both false and absent.
    QCOMPARE(read.file->genotypes, std::optional<bool>(true));
    QVERIFY(scenarioFileText(*read.file).contains("\"genotypes\": true"));
    // Saved: the view and the genotypes when given, nothing of them otherwise.
    Selection s;
    // mu12 is filled in and mu21 is left out of the panel, for the contrast below: an older field
    // without a value is still saved, as an empty string, while a blank d0 has no entry at all.
    s.controls.values[QStringLiteral("mu12")] = QStringLiteral("0");
    ScenarioSession session{&s.dialogs, nullptr, &s.tag};
    session.attach(s.window, RunModel::Selection);
    const ScenarioFile plain = session.current(s.window);
    // A view that is off is saved as absent, not as false.
    QVERIFY(!plain.genotypes);
    QVERIFY(!plain.value(QStringLiteral("d0")));
    QCOMPARE(plain.value(QStringLiteral("mu21")), std::optional<QString>(QString()));  // older fields as always
    s.controls.values[QStringLiteral("d0")] = QStringLiteral("0.5");
    s.window.Genotypes1Click();
    const ScenarioFile given = session.current(s.window);
    QCOMPARE(given.genotypes, std::optional<bool>(true));
    QCOMPARE(given.value(QStringLiteral("d0")), std::optional<QString>(QStringLiteral("0.5")));
    // The genotype fields are saved one by one: d0 alone is kept as typed, though a run would
    // refuse it.
    QVERIFY(!given.value(QStringLiteral("h0")));

    // The number 1 does not stand for true: the option must be a JSON boolean.
    const ScenarioFileRead wrong = parseScenarioFile(R"({"format": "bralune-scenario", "version": 1,
        "fenetre": "selection", "affichage": {"genotypes": 1}})");
    QCOMPARE(wrong.problem, QStringLiteral("l'option d'affichage « genotypes » doit valoir true ou false."));
}

// The rows also fix what counts as a number. "1,5" is read with a decimal comma and refused as not
// whole, " 0 " is a zero despite its spaces, and an empty field is not taken as 0. 10000001 is one
// above the limit. In the last row two fields are wrong and the first one alone is reported.
void GenotypesTest::testWindowRefusesBadCounts_data()
{
    QTest::addColumn<QStringList>("counts");
    QTest::addColumn<QString>("message");
    QTest::newRow("negative") << QStringList{"30", "-5", "15"}
                              << QStringLiteral("L'effectif de A//a ne peut pas être négatif.");
    QTest::newRow("not whole") << QStringList{"30", "55", "1,5"}
                               << QStringLiteral("L'effectif de a//a doit être un nombre entier : on compte des individus.");
    QTest::newRow("not a number") << QStringList{"trente", "55", "15"}
                                  << QStringLiteral("L'effectif de A//A doit être un nombre entier (par exemple 30).");
    QTest::newRow("empty") << QStringList{"30", "", "15"}
                           << QStringLiteral("Indiquez l'effectif observé de A//a (0 s'il n'y en a aucun).");
    QTest::newRow("all zero") << QStringList{"0", "0", " 0 "}
                              << QStringLiteral("Les trois effectifs sont nuls : il faut au moins un individu pour "
                                                "faire le test.");
    QTest::newRow("too large") << QStringList{"30", "10000001", "15"}
                               << QStringLiteral("L'effectif de A//a ne peut pas dépasser 10 000 000.");
    QTest::newRow("first fault first") << QStringList{"-1", "x", "15"}
                                       << QStringLiteral("L'effectif de A//A ne peut pas être négatif.");
}

void GenotypesTest::testWindowRefusesBadCounts()
{
    QFETCH(QStringList, counts);
    QFETCH(QString, message);
    HardyWeinbergWindow window(QStringLiteral("A"), QStringLiteral("a"));
    for (int i = 0; i < 3; ++i)
        window.field(i)->setText(counts[i]);
    window.test();
    QCOMPARE(window.resultText(), message);
    // A refusal leaves no result behind, so callers can tell it from a completed test without
    // reading the text.
    QVERIFY(!window.result());
}

void GenotypesTest::testWindowShowsTheTest()
{
    // From the window's menu, named with the panel's alleles; each field has
    // a name a screen reader says.
    Selection s;
    s.controls.values[QStringLiteral("nomall1")] = QStringLiteral("M");
    s.controls.values[QStringLiteral("nomall2")] = QStringLiteral("N");
    s.window.TesterHardyWeinberg1->trigger();
    // The menu action makes the window a child of the main one, which is how it is found here.
    auto *window = s.window.findChild<HardyWeinbergWindow *>();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->field(1)->accessibleName(), QStringLiteral("Effectif observé de M//N"));
    window->field(0)->setText(QStringLiteral("30"));
    window->field(1)->setText(QStringLiteral("55"));
    window->field(2)->setText(QStringLiteral("15"));
    QTest::keyClick(window->field(2), Qt::Key_Return);  // Entrée tests
    const QString text = window->resultText();
    // Among 100 individuals, p = (2·30 + 55) / 200 = 0.575, so 33.06, 48.88 and 18.06 are
    // expected. χ² is then 0.28 + 0.77 + 0.52 = 1.57, below 3.84, the 5 % point for one degree of
    // freedom.
    for (const char *part : {"p = 0,575", "M//M 33,06", "M//N 48,88", "N//N 18,06", "χ² = 1,57", "n'est pas significatif"})
        QVERIFY2(text.contains(QString::fromUtf8(part)), qPrintable(text));
    // Four individuals with p = 0.5 give expected counts of 1, 2 and 1, too small for χ². Given
    // four copies of each allele, finding no heterozygote has probability 6/70 = 0.086, and the
    // other outcomes are likelier, so this is the exact test's p.
    window->field(0)->setText(QStringLiteral("2"));
    window->field(1)->setText(QStringLiteral("0"));
    window->field(2)->setText(QStringLiteral("2"));
    window->test();
    QVERIFY2(window->resultText().contains(QStringLiteral("test exact à la place ; p = 0,086")), qPrintable(window->resultText()));
    // One allele alone: no test, and no conclusion drawn from one.
    window->field(0)->setText(QStringLiteral("12"));
    window->field(1)->setText(QStringLiteral("0"));
    window->field(2)->setText(QStringLiteral("0"));
    window->test();
    QVERIFY2(window->resultText().contains(QString::fromUtf8(kSingleAlleleSentence)), qPrintable(window->resultText()));
    for (const char *part : {"χ²", "test exact", "Conclusion"})
        QVERIFY2(!window->resultText().contains(QString::fromUtf8(part)), qPrintable(window->resultText()));
}

// Q_OBJECT is used in a .cpp file here, so the moc output has to be included after the class, or
// its meta-object code would not be compiled in.
QTEST_MAIN(GenotypesTest)
#include "tst_genotypes.moc"
