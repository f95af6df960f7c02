/*
 * Qt Test cases that draw the frequency graph on surfaces of known size and read the pixels back.
 * A test usually gets its geometry from the surface size, calls drawScreenFrame for grid, ticks
 * and captions, then drawScreenCurves on the same surface for theory, remembered curves and the
 * newest curve, which also presents the result. Frame checks read image(), curve checks read
 * presentedImage(). Expected positions follow two rules: generation g stands at x = 50 + g *
 * largeur / nbgen, truncated, and a value v at y = 30 + hauteur minus hauteur * v, truncated for
 * grid lines but rounded for curves. Each test builds its own store and surface, so their order
 * does not matter.
 */
#include "curvestore.h"
#include "drawingsurface.h"
#include "graphprobe.h"
#include "screengraph.h"
#include "theoryplot.h"

#include <QtTest>

#include <limits>

using namespace graphprobe;

namespace {

// The worked example: a 512 x 374 surface, so largeur 412 and hauteur 294.
// Grid lines from 0 % up to 100 %, and the same from the top down.
const QList<int> kGridLines{324, 295, 266, 236, 207, 177, 148, 119, 89, 60, 30};
// Ascending y, the order in which the tests expect rowsOf to list its matches.
const QList<int> kGridRows{30, 60, 89, 119, 148, 177, 207, 236, 266, 295, 324};
// Columns of generations 0, 10, ... 100 in a graph of 100 generations: 50 + g * 412 / 100 with
// integer division. Generation 30 gives 12360 / 100 = 123, so x = 173. Checks at x = 100 or 103
// fall between the ticks at 91 and 132 and meet none.
const QList<int> kTicksAt100{50, 91, 132, 173, 214, 256, 297, 338, 379, 420, 462};

// Fields not set here keep the defaults of ScreenOptions. Tests that expect gray remembered curves
// count on severalCurves being on by default, and those that expect a line of 1 pixel on thickLine
// being off.
ScreenOptions options(bool white, TickNumbers numbers = TickNumbers::LeftOfTick)
{
    ScreenOptions o;
    o.whiteBackground = white;
    o.tickNumbers = numbers;
    return o;
}

// A store with row 0 and the memory rows empty, no reset pending.
CurveStore emptyStore()
{
    // Tests that want curves need raz cleared, because while it is set drawScreenCurves leaves the
    // frame as it is, whatever the rows hold.
    CurveStore store;
    store.emptyMemory();
    store.raz = false;
    return store;
}

// Gives a row the same value in every column, so its curve is a horizontal line that can be found
// in a single pixel row. Column 0 is overwritten too, which removes the empty mark and makes the
// row count as a curve. lastGeneration is left untouched.
void fillRow(CurveStore &store, int row, double value)
{
    for (double &v : store.courbes[row])
        v = value;
}

} // namespace

// Qt Test runs each private slot as a test of its own; a slot whose name ends in _data fills the
// table for the test of the same name, which then runs once per row. A new test has to be declared
// among these slots to be run.
class TestGraph : public QObject {
    Q_OBJECT
private slots:
    void surfaceFollowsWidgetAndShowsOnlyFlippedFrames();
    void surfaceKeepsOneCanvas();
    void nothingWithoutASurface();

    void workedExampleGridAndBackground_data();
    void workedExampleGridAndBackground();
    void workedExampleLabels();
    void workedExampleTicksAndNumbers_data();
    void workedExampleTicksAndNumbers();
    void captions_data();
    void captions();
    void tickSteps_data();
    void tickSteps();

    void halfPlotsOnePixelAboveTheFiftyLine();
    void newestCurveColourAndWidth_data();
    void newestCurveColourAndWidth();
    void rememberedCurvesAreGrayAndThin();
    void onlyTheExactEmptyMarkSkipsARow();
    void severalCurvesOffDrawsOnlyTheNewest();
    void onlyTheFrameWhileResetPending_data();
    void onlyTheFrameWhileResetPending();
    void oneGenerationIsOneSegment();
    void generationsUpToTheLastColumn();
    void valuesFarOutsideTheUnitRange();
    void rowsStopAtTheirLastGeneration();
    void theoryLayer_data();
    void theoryLayer();
    void theoryUnstableLevelAndNote_data();
    void theoryUnstableLevelAndNote();
    void bottleneckBand_data();
    void bottleneckBand();

private:
    // Returns a surface owned by the fixture; the caller must not delete it.
    DrawingSurface *makeSurface(int width, int height);
    // Keeps the surfaces alive until the fixture is destroyed, so raw pointers and image
    // references taken in a test stay valid to its end. Holding them by unique_ptr means a growing
    // vector moves only the pointers, not the widgets.
    std::vector<std::unique_ptr<DrawingSurface>> surfaces;
};

DrawingSurface *TestGraph::makeSurface(int width, int height)
{
    // A new surface for every call, so no test sees pixels or canvas settings left by another.
    surfaces.push_back(std::make_unique<DrawingSurface>());
    surfaces.back()->resize(width, height);
    return surfaces.back().get();
}

// Follows one frame through its stages: drawn into image(), copied to presentedImage() by Flip(),
// and painted on the widget by grab(), which renders it without showing it on screen.
void TestGraph::surfaceFollowsWidgetAndShowsOnlyFlippedFrames()
{
    DrawingSurface surface;
    surface.resize(120, 80);
    const QColor face = surface.palette().color(QPalette::Button);
    // Before the first Flip() there is no frame to present, so the widget paints its button
    // colour.
    QCOMPARE(surface.grab().toImage().pixelColor(5, 5), face);

    QVERIFY(surface.CanDraw());
    Canvas &canvas = surface.SurfaceCanvas();
    QCOMPARE(surface.image().size(), QSize(120, 80));
    QCOMPARE(surface.image().pixelColor(5, 5), face);
    canvas.Brush.Color = clTeal;
    canvas.FillRect(0, 0, 120, 80);
    // Drawn but not presented: the widget still shows its face colour.
    QCOMPARE(surface.grab().toImage().pixelColor(5, 5), face);

    // The canvas ends its painting on the image before the frame is presented.
    canvas.Release();
    surface.Flip();
    QCOMPARE(surface.presentedImage().pixelColor(5, 5), clTeal);
    // Each repaint presents the last frame again.
    QCOMPARE(surface.grab().toImage().pixelColor(5, 5), clTeal);
    // The far corner shows that the frame covers the whole 120 x 80 widget.
    QCOMPARE(surface.grab().toImage().pixelColor(119, 79), clTeal);

    // A resized widget gets a surface of its new size, drawn by the same canvas.
    surface.resize(200, 150);
    // The reference taken before the resize must still be the surface's canvas, since the next
    // FillRect goes through it.
    QCOMPARE(&surface.SurfaceCanvas(), &canvas);
    QCOMPARE(surface.image().size(), QSize(200, 150));
    // The brush is not set again: teal from before the resize must still be in force on the new
    // image.
    canvas.FillRect(0, 0, 200, 150);
    QCOMPARE(surface.image().pixelColor(199, 149), clTeal);
}

// Frame and curves are drawn by two separate calls; both must use the one canvas the surface owns,
// close it when done and leave its last settings readable.
void TestGraph::surfaceKeepsOneCanvas()
{
    DrawingSurface *surface = makeSurface(512, 374);
    const ScreenGeometry geometry = ScreenGeometry::forSurface(512, 374);
    Canvas *first = &surface->SurfaceCanvas();
    QVERIFY(drawScreenFrame(*surface, geometry, 100, options(true), QStringLiteral("A")));
    QVERIFY(drawScreenCurves(*surface, geometry, emptyStore(), 100, options(true)));
    QCOMPARE(&surface->SurfaceCanvas(), first);
    // The run left its settings on the canvas: the newest curve's red pen.
    QCOMPARE(first->Pen.Color, clRed);
    // drawScreenCurves has released the canvas by the time it returns, so no painter is left open
    // on the image.
    QVERIFY(!first->IsPainting());
    // The curves call presents what it drew, so callers need no Flip() of their own.
    QCOMPARE(surface->presentedImage(), surface->image());
}

// A widget of size 0 x 0 has no surface. Both drawing calls report this by returning false instead
// of drawing, and Flip() leaves the presented image null. Elsewhere a true result means only that
// there was a surface to draw on, not that a curve was drawn.
void TestGraph::nothingWithoutASurface()
{
    DrawingSurface *surface = makeSurface(0, 0);
    QVERIFY(!surface->CanDraw());
    const ScreenGeometry geometry = ScreenGeometry::forSurface(0, 0);
    QVERIFY(!drawScreenFrame(*surface, geometry, 100, options(true), QString()));
    QVERIFY(!drawScreenCurves(*surface, geometry, emptyStore(), 100, options(true)));
    surface->Flip();
    QVERIFY(surface->presentedImage().isNull());
}

void TestGraph::workedExampleGridAndBackground_data()
{
    QTest::addColumn<bool>("white");
    QTest::newRow("white") << true;
    QTest::newRow("black") << false;
}

void TestGraph::workedExampleGridAndBackground()
{
    QFETCH(bool, white);
    const QColor background = white ? clWhite : clBlack;
    DrawingSurface *surface = makeSurface(512, 374);
    const ScreenGeometry geometry = ScreenGeometry::forSurface(512, 374);
    // The margins take 100 pixels of the width and 80 of the height: 512 - 100 = 412 and 374 - 80
    // = 294.
    QCOMPARE(geometry.largeur, 412);
    QCOMPARE(geometry.hauteur, 294);
    QVERIFY(drawScreenFrame(*surface, geometry, 100, options(white), QStringLiteral("A")));
    const QImage &image = surface->image();

    // Grid lines, and nothing else green, left of the first tick.
    QCOMPARE(rowsOf(image, 45, clGreen), kGridRows);
    for (int y : kGridRows) {
        // The range 36 to 475 reaches past both ends of the line, 40 and 471, so a line that
        // starts too early or runs too far is noticed as well.
        const QList<int> span = columnsOf(image, y, clGreen, 36, 475);
        QCOMPARE(span.first(), 40);
        QCOMPARE(span.last(), 471);  // LineTo's end, 472, stays unpainted
    }
    QCOMPARE(image.pixelColor(0, 0), background);
    QCOMPARE(image.pixelColor(511, 373), background);
    // A point inside the plot but between the ticks at 297 and 338 and the grid lines at 89 and
    // 119, so only the background can show there.
    QCOMPARE(image.pixelColor(300, 100), background);
}

void TestGraph::workedExampleLabels()
{
    DrawingSurface *surface = makeSurface(512, 374);
    QVERIFY(drawScreenFrame(*surface, ScreenGeometry::forSurface(512, 374), 100, options(true),
                            QStringLiteral("A")));
    const QImage &image = surface->image();
    // Labels 0 to 90 stand at x = 20, 4 pixels above their grid line: 50 % has its line at 177 and
    // its text at 173. The loop stops before the eleventh line, whose longer text "100 %" starts
    // further left, at x = 4.
    for (int i = 0; i < 10; ++i) {
        const TextSample label = sampleText(image, QString::number(10 * i), clGreen, clWhite, clWhite);
        // textMismatch returns an empty string when the text matches; otherwise its text appears
        // in the failure message.
        QCOMPARE(textMismatch(image, QPoint(20, kGridLines[i] - 4), label), QString());
    }
    const TextSample hundred = sampleText(image, QStringLiteral("100 %"), clGreen, clWhite, clWhite);
    QCOMPARE(textMismatch(image, QPoint(4, 26), hundred), QString());
    // One pixel off is not the same text.
    QVERIFY(!textMismatch(image, QPoint(5, 26), hundred).isEmpty());
    // These two checks guard the comparison itself: if it tolerated a shift, the exact positions
    // above would prove nothing.
    QVERIFY(!textMismatch(image, QPoint(4, 27), hundred).isEmpty());
}

void TestGraph::workedExampleTicksAndNumbers_data()
{
    QTest::addColumn<bool>("white");
    QTest::addColumn<TickNumbers>("numbers");
    // Horizontal offset of a number from its tick. For generation 50, at x = 256, the text starts
    // at 252 in the selection window and at 261 in the drift window.
    QTest::addColumn<int>("numberDx");
    QTest::newRow("selection window") << true << TickNumbers::LeftOfTick << -4;
    QTest::newRow("drift window") << true << TickNumbers::RightOfTick << 5;
    QTest::newRow("drift window, black") << false << TickNumbers::RightOfTick << 5;
}

void TestGraph::workedExampleTicksAndNumbers()
{
    QFETCH(bool, white);
    QFETCH(TickNumbers, numbers);
    QFETCH(int, numberDx);
    const QColor background = white ? clWhite : clBlack;
    DrawingSurface *surface = makeSurface(512, 374);
    QVERIFY(drawScreenFrame(*surface, ScreenGeometry::forSurface(512, 374), 100, options(white, numbers),
                            QStringLiteral("A")));
    const QImage &image = surface->image();

    // Row 20 is the top end of the ticks, above the first grid line at 30, so ticks are the only
    // green there. Row 100 lies between the grid lines at 89 and 119 and shows that the ticks run
    // on through the plot.
    QCOMPARE(columnsOf(image, 20, clGreen), kTicksAt100);
    QCOMPARE(columnsOf(image, 100, clGreen, 45, 480), kTicksAt100);
    for (int g = 0; g <= 100; g += 10) {
        const int x = kTicksAt100[g / 10];
        // One pixel above the top end, where the tick must not have begun.
        QCOMPARE(image.pixelColor(x, 19), background);
        const TextSample number = sampleText(image, QString::number(g), clGreen, background, background);
        QCOMPARE(textMismatch(image, QPoint(x + numberDx, 325), number), QString());
        // The choice of side decides what remains of the tick below the bottom grid line at 324:
        // text beside it leaves it visible, text over it hides it.
        if (numbers == TickNumbers::RightOfTick) {
            // Beside their numbers the ticks stay whole down to margey + hauteur + 9.
            QCOMPARE(image.pixelColor(x, 333), clGreen);
            QCOMPARE(image.pixelColor(x, 334), background);
        } else {
            // The number's cell covers the tick below the bottom grid line.
            QCOMPARE(image.pixelColor(x, 326), background);
        }
    }
}

void TestGraph::captions_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("named") << QStringLiteral("Hb-S");
    QTest::newRow("accented") << QStringLiteral("é");
    // With an empty name the fixed part of the caption, including its trailing space, is still
    // drawn.
    QTest::newRow("empty") << QString();
}

void TestGraph::captions()
{
    QFETCH(QString, name);
    DrawingSurface *surface = makeSurface(512, 374);
    QVERIFY(drawScreenFrame(*surface, ScreenGeometry::forSurface(512, 374), 100, options(false), name));
    const QImage &image = surface->image();
    const TextSample generations = sampleText(image, QStringLiteral("générations"), clOlive, clBlack, clBlack);
    QCOMPARE(textMismatch(image, QPoint(422, 339), generations), QString());
    const TextSample caption = sampleText(image, QStringLiteral("fréquence de l'allèle ") + name, clOlive,
                                          clBlack, clBlack);
    QCOMPARE(textMismatch(image, QPoint(10, 5), caption), QString());
}

// Rows sit on both sides of each change of step: every generation up to 10, then every 2 up to 20,
// every 5 up to 50, every 10 up to 100 and every 20 up to 200. Ticks fall on multiples of the step
// only, so the last generation has none unless it is a multiple. Outside 1 to 200 no tick is
// drawn.
void TestGraph::tickSteps_data()
{
    QTest::addColumn<int>("nbgen");
    QTest::addColumn<QList<int>>("generations");
    QTest::newRow("1") << 1 << generationsEvery(1, 1);
    QTest::newRow("10") << 10 << generationsEvery(1, 10);
    QTest::newRow("11: no tick at 11") << 11 << generationsEvery(2, 10);
    QTest::newRow("20") << 20 << generationsEvery(2, 20);
    QTest::newRow("21") << 21 << generationsEvery(5, 20);
    QTest::newRow("50") << 50 << generationsEvery(5, 50);
    QTest::newRow("51") << 51 << generationsEvery(10, 50);
    QTest::newRow("55: none at the right end") << 55 << generationsEvery(10, 50);
    QTest::newRow("100") << 100 << generationsEvery(10, 100);
    QTest::newRow("101: every 20") << 101 << generationsEvery(20, 100);
    QTest::newRow("150: none at the right end") << 150 << generationsEvery(20, 140);
    QTest::newRow("200") << 200 << generationsEvery(20, 200);
    // From here on nbgen is out of range and the expected list is empty. The extreme values would
    // also show up a tick loop that runs far too long or overflows.
    QTest::newRow("negative") << -5 << QList<int>();
    QTest::newRow("zero") << 0 << QList<int>();
    QTest::newRow("201, past the store") << 201 << QList<int>();
    QTest::newRow("1000000") << 1000000 << QList<int>();
    QTest::newRow("int max") << std::numeric_limits<int>::max() << QList<int>();
    QTest::newRow("int min") << std::numeric_limits<int>::min() << QList<int>();
}

void TestGraph::tickSteps()
{
    QFETCH(int, nbgen);
    QFETCH(QList<int>, generations);
    DrawingSurface *surface = makeSurface(512, 374);
    const ScreenGeometry geometry = ScreenGeometry::forSurface(512, 374);
    QVERIFY(drawScreenFrame(*surface, geometry, nbgen, options(true), QStringLiteral("A")));
    const QImage &image = surface->image();
    QList<int> expected;
    // For nbgen 0 the list is empty, so the division by nbgen below is not reached. With 55
    // generations, generation 50 gives 20600 / 55 = 374, so x = 424.
    for (int g : generations)
        expected << 50 + g * 412 / nbgen;
    QCOMPARE(columnsOf(image, 20, clGreen), expected);
    // The rest of the frame is there whatever nbgen is.
    QCOMPARE(rowsOf(image, 45, clGreen), kGridRows);
    const TextSample generationsText = sampleText(image, QStringLiteral("générations"), clOlive, clWhite, clWhite);
    QCOMPARE(textMismatch(image, QPoint(422, 339), generationsText), QString());
}

// Grid lines truncate and curves round, so a curve can miss the grid line of its own value by a
// pixel. It takes an odd hauteur to see this at 0.5: 295 * 0.5 = 147.5 gives 147 for the line and
// 148 for the curve, while 294 * 0.5 is exactly 147 for both.
void TestGraph::halfPlotsOnePixelAboveTheFiftyLine()
{
    // hauteur 295: the 50 % line truncates to 178, 0.5 rounds to 177.
    DrawingSurface *surface = makeSurface(512, 375);
    const ScreenGeometry geometry = ScreenGeometry::forSurface(512, 375);
    QCOMPARE(geometry.hauteur, 295);
    CurveStore store = emptyStore();
    fillRow(store, 0, 0.5);
    ScreenOptions o = options(true);
    // Leaves the newest curve as the only one drawn.
    o.severalCurves = false;
    QVERIFY(drawScreenFrame(*surface, geometry, 100, o, QString()));
    QVERIFY(drawScreenCurves(*surface, geometry, store, 100, o));
    const QImage &image = surface->presentedImage();
    QCOMPARE(rowsOf(image, 100, clRed), QList<int>{177});
    QCOMPARE(image.pixelColor(100, 178), clGreen);
    QCOMPARE(columnsOf(image, 177, clRed).first(), 50);
    QCOMPARE(columnsOf(image, 177, clRed).last(), 461);  // generation 100's point is the end
}

void TestGraph::newestCurveColourAndWidth_data()
{
    QTest::addColumn<bool>("white");
    QTest::addColumn<bool>("thick");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("width");
    QTest::newRow("white background") << true << false << clRed << 1;
    QTest::newRow("black background") << false << false << clWhite << 1;
    QTest::newRow("white, thick") << true << true << clRed << 2;
    // The black background needs its own rows because there the newest curve is white, while the
    // thick option changes only the width.
    QTest::newRow("black, thick") << false << true << clWhite << 2;
}

void TestGraph::newestCurveColourAndWidth()
{
    QFETCH(bool, white);
    QFETCH(bool, thick);
    QFETCH(QColor, colour);
    QFETCH(int, width);
    DrawingSurface *surface = makeSurface(512, 374);
    const ScreenGeometry geometry = ScreenGeometry::forSurface(512, 374);
    CurveStore store = emptyStore();
    fillRow(store, 0, 0.3);
    fillRow(store, 1, 0.7);
    ScreenOptions o = options(white);
    o.thickLine = thick;
    QVERIFY(drawScreenFrame(*surface, geometry, 100, o, QString()));
    QVERIFY(drawScreenCurves(*surface, geometry, store, 100, o));
    const QImage &image = surface->presentedImage();
    const int y = 30 + 294 - 88;  // Round(294 * 0.3) = 88
    // The search is limited to rows 31 to 323, strictly between the top and bottom grid lines, so
    // only what lies inside the plot is counted.
    const QList<int> rows = rowsOf(image, 100, colour, 31, 323);
    QCOMPARE(rows.size(), width);
    QVERIFY(rows.contains(y));
    // The remembered curve stays gray and 1 pixel wide whatever the options.
    QCOMPARE(rowsOf(image, 100, clGray), QList<int>{30 + 294 - 206});
}

void TestGraph::rememberedCurvesAreGrayAndThin()
{
    DrawingSurface *surface = makeSurface(512, 374);
    const ScreenGeometry geometry = ScreenGeometry::forSurface(512, 374);
    CurveStore store = emptyStore();
    // Ten values that round to ten different rows, so a curve that is missing or drawn twice
    // changes the list. They are out of order on purpose of the search: it is the sort below that
    // brings the rows into the order of rowsOf.
    const double values[] = {0.1, 0.25, 0.4, 0.55, 0.7, 0.85, 0.95, 0.05, 0.65, 0.35};
    QList<int> expected;
    for (int r = 1; r <= 10; ++r) {
        fillRow(store, r, values[r - 1]);
        expected << 30 + 294 - qRound(294 * values[r - 1]);
    }
    std::sort(expected.begin(), expected.end());
    // Row 0 is the last run, also stored in its memory row: gray, then red over it.
    fillRow(store, 0, 0.4);
    const int newest = 30 + 294 - qRound(294 * 0.4);
    // Memory row 3 also holds 0.4, at y = 206. Red drawn last hides its gray there, which leaves
    // nine gray rows; if gray came last, both comparisons would fail.
    expected.removeOne(newest);
    QVERIFY(drawScreenFrame(*surface, geometry, 100, options(true), QString()));
    QVERIFY(drawScreenCurves(*surface, geometry, store, 100, options(true)));
    const QImage &image = surface->presentedImage();
    QCOMPARE(rowsOf(image, 100, clGray), expected);
    QCOMPARE(rowsOf(image, 100, clRed), QList<int>{newest});
}

void TestGraph::onlyTheExactEmptyMarkSkipsARow()
{
    DrawingSurface *surface = makeSurface(512, 374);
    const ScreenGeometry geometry = ScreenGeometry::forSurface(512, 374);
    CurveStore store = emptyStore();
    // Were this row drawn, it would show at y = 148, which is missing from the expected list.
    fillRow(store, 2, 0.6);
    store.courbes[2][0] = CurveStore::kEmptyMark;  // empty: skipped whatever it holds
    fillRow(store, 5, 0.2);
    store.courbes[5][0] = 0.0;                     // a curve starting at 0
    fillRow(store, 7, 0.8);
    store.courbes[7][0] = -1.0000001;              // not the mark
    QVERIFY(drawScreenFrame(*surface, geometry, 100, options(true), QString()));
    QVERIFY(drawScreenCurves(*surface, geometry, store, 100, options(true)));
    const QImage &image = surface->presentedImage();
    // Only the first column differs from the rest of each row, and at x = 100, past generation 10,
    // the curves are back at their fill value: 0.8 at 89 and 0.2 at 265.
    QCOMPARE(rowsOf(image, 100, clGray), (QList<int>{30 + 294 - 235, 30 + 294 - 59}));
}

void TestGraph::severalCurvesOffDrawsOnlyTheNewest()
{
    DrawingSurface *surface = makeSurface(512, 374);
    const ScreenGeometry geometry = ScreenGeometry::forSurface(512, 374);
    CurveStore store = emptyStore();
    // No r / 11 equals 0.5, so a remembered curve drawn by mistake could not hide under the newest
    // one.
    for (int r = 1; r <= 10; ++r)
        fillRow(store, r, r / 11.0);
    fillRow(store, 0, 0.5);
    ScreenOptions o = options(true);
    o.severalCurves = false;
    QVERIFY(drawScreenFrame(*surface, geometry, 100, o, QString()));
    QVERIFY(drawScreenCurves(*surface, geometry, store, 100, o));
    QCOMPARE(countOf(surface->presentedImage(), clGray), 0);
    QCOMPARE(rowsOf(surface->presentedImage(), 100, clRed), QList<int>{30 + 294 - 147});
}

// Either a pending reset or an nbgen outside the store's range is enough to keep every curve away,
// though all eleven rows are filled.
void TestGraph::onlyTheFrameWhileResetPending_data()
{
    QTest::addColumn<bool>("raz");
    QTest::addColumn<int>("nbgen");
    QTest::newRow("reset pending") << true << 100;
    QTest::newRow("negative nbgen") << false << -1;
    QTest::newRow("nbgen 0") << false << 0;
    QTest::newRow("nbgen 1000000") << false << 1000000;
}

void TestGraph::onlyTheFrameWhileResetPending()
{
    QFETCH(bool, raz);
    QFETCH(int, nbgen);
    DrawingSurface *surface = makeSurface(512, 374);
    const ScreenGeometry geometry = ScreenGeometry::forSurface(512, 374);
    CurveStore store = emptyStore();
    for (int r = 0; r <= 10; ++r)
        fillRow(store, r, 0.5);
    store.raz = raz;
    QVERIFY(drawScreenFrame(*surface, geometry, nbgen, options(true), QStringLiteral("A")));
    // A deep copy, because the curves call works on the same surface and would otherwise change
    // the picture it is compared with.
    const QImage frame = surface->image().copy();
    // Still true and still presented: the graph shows its bare frame instead of an older picture.
    QVERIFY(drawScreenCurves(*surface, geometry, store, nbgen, options(true)));
    QCOMPARE(surface->presentedImage(), frame);
}

void TestGraph::oneGenerationIsOneSegment()
{
    DrawingSurface *surface = makeSurface(512, 374);
    const ScreenGeometry geometry = ScreenGeometry::forSurface(512, 374);
    CurveStore store = emptyStore();
    // Writing column 0 also removes the empty mark, so these two values are a complete curve for a
    // graph of one generation.
    store.courbes[0][0] = 0.0;
    store.courbes[0][1] = 1.0;
    QVERIFY(drawScreenFrame(*surface, geometry, 1, options(true), QString()));
    QVERIFY(drawScreenCurves(*surface, geometry, store, 1, options(true)));
    const QImage &image = surface->presentedImage();
    QCOMPARE(image.pixelColor(50, 324), clRed);
    QCOMPARE(image.pixelColor(462, 30), clGreen);  // the end point, on the tick
    // The segment is wider than high, 412 by 294, so it paints one pixel per column from 50 to
    // 461; the end point at 462 is left out.
    QCOMPARE(countOf(image, clRed), 412);
    // The line passes the middle of the plot, (256, 177), exactly. Its neighbours at x = 255 and
    // 257 round to 178 and 176, so row 177 is met once.
    QCOMPARE(columnsOf(image, 177, clRed).size(), 1);
}

// The last column of a row must be read as well. It differs from all the others, so the final
// segment is visible only if generation 200 is really plotted: 199 * 412 / 200 = 409 puts its
// start at x = 459.
void TestGraph::generationsUpToTheLastColumn()
{
    DrawingSurface *surface = makeSurface(512, 374);
    const ScreenGeometry geometry = ScreenGeometry::forSurface(512, 374);
    CurveStore store = emptyStore();
    fillRow(store, 0, 0.5);
    store.courbes[0][CurveStore::kLastColumn] = 1.0;
    store.lastGeneration[0] = CurveStore::kLastColumn;  // a run of 200 generations
    QVERIFY(drawScreenFrame(*surface, geometry, 200, options(true), QString()));
    QVERIFY(drawScreenCurves(*surface, geometry, store, 200, options(true)));
    const QImage &image = surface->presentedImage();
    // Generation 199 at x 459, then straight up towards generation 200 at (462, 30).
    QCOMPARE(image.pixelColor(459, 177), clRed);
    QVERIFY(!columnsOf(image, 40, clRed, 459, 462).isEmpty());
}

// Values no int can hold must still give usable coordinates: converting 1e300, an infinity or NaN
// straight to int is undefined in C++. The odd values stand at least 10 generations apart, so each
// spike returns to 0.5 before the next one starts.
void TestGraph::valuesFarOutsideTheUnitRange()
{
    DrawingSurface *surface = makeSurface(512, 374);
    const ScreenGeometry geometry = ScreenGeometry::forSurface(512, 374);
    CurveStore store = emptyStore();
    fillRow(store, 0, 0.5);
    store.courbes[0][20] = 1e300;
    store.courbes[0][40] = -1e300;
    store.courbes[0][60] = std::numeric_limits<double>::infinity();
    store.courbes[0][70] = -std::numeric_limits<double>::infinity();
    store.courbes[0][80] = std::numeric_limits<double>::quiet_NaN();
    QVERIFY(drawScreenFrame(*surface, geometry, 100, options(true), QString()));
    QVERIFY(drawScreenCurves(*surface, geometry, store, 100, options(true)));
    const QImage &image = surface->presentedImage();
    const int half = 30 + 294 - 147;
    QCOMPARE(image.pixelColor(60, half), clRed);
    // Each spike runs off the surface and back: two crossings of its edge.
    QCOMPARE(columnsOf(image, 0, clRed).size(), 4);
    // The two upward spikes, 1e300 and infinity, cross the top row twice each; the two downward
    // ones do the same in the bottom row, 373.
    QCOMPARE(columnsOf(image, 373, clRed).size(), 4);
    // NaN counts as 0.
    QCOMPARE(image.pixelColor(50 + 80 * 412 / 100, 324), clRed);
    // Past the last odd value the curve is back at 0.5: one bad value must not spoil the
    // generations after it.
    QCOMPARE(image.pixelColor(450, half), clRed);
}

void TestGraph::rowsStopAtTheirLastGeneration()
{
    // A remembered run of 100 generations under a graph of 150: its gray curve
    // ends at generation 100 instead of dropping onto the 0 % line.
    DrawingSurface *surface = makeSurface(512, 374);
    const ScreenGeometry geometry = ScreenGeometry::forSurface(512, 374);
    CurveStore store = emptyStore();
    // This test fills the store through its own calls instead of fillRow, since the point is the
    // last generation recorded for each row.
    store.startCurve(0.5);
    for (int g = 1; g <= 100; ++g)
        store.recordGeneration(g, 0.5);
    // Turns the finished run into a remembered one, so the next startCurve begins the newest curve
    // without losing it.
    store.advance();
    store.startCurve(0.25);
    for (int g = 1; g <= 150; ++g)
        store.recordGeneration(g, 0.25);
    QVERIFY(drawScreenFrame(*surface, geometry, 150, options(true), QString()));
    QVERIFY(drawScreenCurves(*surface, geometry, store, 150, options(true)));
    const QImage &image = surface->presentedImage();
    const int x100 = 50 + 100 * 412 / 150;
    QCOMPARE(image.pixelColor(x100 - 2, 177), clGray);
    // Generation 100 of 150 is at 50 + 41200 / 150 = 324. Gray is required at 322 and forbidden
    // from 325 on, which leaves the end pixel itself open.
    QVERIFY(columnsOf(image, 177, clGray, x100 + 1).isEmpty());
    // Columns after generation 100 read as 0 would draw gray along this bottom line.
    QVERIFY(columnsOf(image, 324, clGray).isEmpty());
    QCOMPARE(image.pixelColor(450, 30 + 294 - qRound(294 * 0.25)), clRed);
}

void TestGraph::theoryLayer_data()
{
    QTest::addColumn<bool>("white");
    QTest::addColumn<bool>("envelope");
    QTest::addColumn<bool>("level");
    QTest::newRow("flat line and envelope") << true << true << false;
    QTest::newRow("on black") << false << true << false;
    QTest::newRow("curve alone") << true << false << false;
    QTest::newRow("equilibrium") << true << false << true;
    // Has the same three values as "curve alone"; the test tells the two apart by the row's name,
    // so renaming this row changes what it checks.
    QTest::newRow("nothing") << true << false << false;
}

void TestGraph::theoryLayer()
{
    // The worked example's surface: 0.5 stands at y = 177 and 0.3 at 236.
    QFETCH(bool, white);
    QFETCH(bool, envelope);
    QFETCH(bool, level);
    const bool nothing = QByteArray(QTest::currentDataTag()) == "nothing";
    DrawingSurface *surface = makeSurface(512, 374);
    const ScreenGeometry geometry = ScreenGeometry::forSurface(512, 374);
    CurveStore store = emptyStore();
    fillRow(store, 0, 0.3);
    TheoryLayer theory;
    if (level) {
        theory.level = 0.5;
        theory.levelLabel = QStringLiteral("équilibre : 0,5");
    } else if (!nothing) {
        // One value for each generation from 0 to 100, hence 101.
        theory.curve.assign(101, 0.5);
        if (envelope)
            theory.spread.assign(101, 0.1);
    }
    QVERIFY(drawScreenFrame(*surface, geometry, 100, options(white), QString()));
    QVERIFY(drawScreenCurves(*surface, geometry, store, 100, options(white), theory));
    const QImage &image = surface->presentedImage();

    // Pure blue on white; on black a lighter blue, readable there.
    const QColor blue = white ? kTheoryColor : kTheoryOnBlack;
    // The colour is chosen from the background, and the test derives it the same way to keep both
    // in step.
    QCOMPARE(theoryColorOn(white ? clWhite : clBlack), blue);
    const QList<int> dashes = columnsOf(image, 177, blue, 50, 462);
    if (nothing) {
        QCOMPARE(countOf(image, blue), 0);
        return;
    }
    // Dashes of 6 pixels and gaps of 4 along the plot: 60 % of it is blue.
    QVERIFY2(dashes.size() > 230 && dashes.size() < 265, qPrintable(QString::number(dashes.size())));
    // Comes after the size check, which ends the test on failure, so first() is not called on an
    // empty list.
    QCOMPARE(dashes.first(), 50);
    for (int i = 0; i + 1 < dashes.size(); ++i)
        QVERIFY(dashes[i + 1] - dashes[i] == 1 || dashes[i + 1] - dashes[i] == 5);
    // The curves are drawn over the theory: the newest stays whole.
    QCOMPARE(columnsOf(image, 236, white ? clRed : clWhite, 50, 461).size(), 412);
    const QColor fill = white ? kEnvelopeOnWhite : kEnvelopeOnBlack;
    // 0.6 at y = 148 is a grid line, which shows through; 0.55 is inside.
    QCOMPARE(image.pixelColor(103, 162) == fill, envelope);
    QCOMPARE(image.pixelColor(103, 148), clGreen);
    QCOMPARE(image.pixelColor(91, 162) == fill, false);  // the tick of generation 10
    QCOMPARE(image.pixelColor(103, 215) == fill, false); // below 0.4, at y = 206
    if (level) {
        // The label stands above the line's right end.
        int labelPixels = 0;
        for (int y = 150; y < 177; ++y)
            labelPixels += columnsOf(image, y, blue, 380, 462).size();
        // A threshold instead of an exact picture, because the number of blue pixels depends on
        // the font.
        QVERIFY(labelPixels > 20);
    }
}

void TestGraph::bottleneckBand_data()
{
    QTest::addColumn<bool>("white");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("fromX");  // the band's columns, 0 0: none
    QTest::addColumn<int>("toX");
    // Generation g at x = 50 + g * 412 / 100 (truncated): generations 21..30 are drawn
    // between generation 20 (x = 132, a tick) and 30 (x = 173, a tick).
    QTest::newRow("on white") << true << 21 << 30 << 133 << 172;
    QTest::newRow("on black") << false << 21 << 30 << 133 << 172;
    QTest::newRow("one generation") << true << 25 << 25 << 148 << 153;
    // A band that starts after the last generation draws nothing at all.
    QTest::newRow("past the graph's end") << true << 101 << 110 << 0 << 0;
    // Generation 95 gives x = 441. The end, 120, is cut to generation 100 at x = 462, where the
    // tick shows through, so the band's last column is 461.
    QTest::newRow("running past the end") << true << 96 << 120 << 441 << 461;
}

void TestGraph::bottleneckBand()
{
    // A band alone (no theory shown): full height behind the curves, the
    // grid and the ticks showing through.
    QFETCH(bool, white);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, fromX);
    QFETCH(int, toX);
    DrawingSurface *surface = makeSurface(512, 374);
    const ScreenGeometry geometry = ScreenGeometry::forSurface(512, 374);
    CurveStore store = emptyStore();
    fillRow(store, 0, 0.3);
    TheoryLayer theory;
    theory.band = std::pair{first, last};
    // A band does not count as theory for empty(), so it has to be drawn even when empty() is
    // true.
    QVERIFY(theory.empty());
    QVERIFY(drawScreenFrame(*surface, geometry, 100, options(white), QString()));
    QVERIFY(drawScreenCurves(*surface, geometry, store, 100, options(white), theory));
    const QImage &image = surface->presentedImage();
    const QColor fill = white ? kBandOnWhite : kBandOnBlack;
    // Row 100 lies between the grid lines at 89 and 119, so only ticks can interrupt the band
    // there.
    const QList<int> columns = columnsOf(image, 100, fill, 50, 462);
    if (fromX == 0) {
        QCOMPARE(countOf(image, fill), 0);
        return;
    }
    QCOMPARE(columns.first(), fromX);
    QCOMPARE(columns.last(), toX);
    QCOMPARE(image.pixelColor(fromX, 89), clGreen);  // the grid line of 0.8
    QCOMPARE(image.pixelColor(fromX, 40) == fill, true);  // up to the top
    QCOMPARE(columnsOf(image, 236, white ? clRed : clWhite, 50, 461).size(), 412);  // the curve over it
}

void TestGraph::theoryUnstableLevelAndNote_data()
{
    QTest::addColumn<bool>("white");
    QTest::newRow("on white") << true;
    QTest::newRow("on black") << false;
}

void TestGraph::theoryUnstableLevelAndNote()
{
    // An unstable equilibrium at 0.5 (y = 177) in dots of 2 pixels with gaps
    // of 3, unlike the stable one's dashes; its label above the right end;
    // the note at the plot's top left, on the background.
    QFETCH(bool, white);
    DrawingSurface *surface = makeSurface(512, 374);
    const ScreenGeometry geometry = ScreenGeometry::forSurface(512, 374);
    CurveStore store = emptyStore();
    fillRow(store, 0, 0.3);
    TheoryLayer theory;
    theory.unstableLevel = 0.5;
    theory.unstableLabel = QStringLiteral("équilibre instable : 0,5");
    theory.note = QStringLiteral("pas d'équilibre stable intermédiaire : a se fixe");
    QVERIFY(drawScreenFrame(*surface, geometry, 100, options(white), QString()));
    QVERIFY(drawScreenCurves(*surface, geometry, store, 100, options(white), theory));
    const QImage &image = surface->presentedImage();
    const QColor blue = theoryColorOn(white ? clWhite : clBlack);

    const QList<int> dots = columnsOf(image, 177, blue, 50, 462);
    // Two painted pixels out of five over 412 columns make about 165; the stable line's dashes
    // would give about 247 and fail.
    QVERIFY2(dots.size() > 150 && dots.size() < 180, qPrintable(QString::number(dots.size())));
    QCOMPARE(dots.first(), 50);
    for (int i = 0; i + 1 < dots.size(); ++i)
        QVERIFY(dots[i + 1] - dots[i] == 1 || dots[i + 1] - dots[i] == 4);
    int labelPixels = 0, notePixels = 0;
    // The label is longer than the stable one, so the search starts further left, at 330 instead
    // of 380. Rows 150 to 176 lie between the 60 % grid line and the dotted line itself.
    for (int y = 150; y < 177; ++y)
        labelPixels += columnsOf(image, y, blue, 330, 462).size();
    // Rows 31 to 49 lie below the top grid line and well above the next one at 60, and column 52
    // is just right of the first tick.
    for (int y = 31; y < 50; ++y)
        notePixels += columnsOf(image, y, blue, 52, 300).size();
    QVERIFY(labelPixels > 20);
    QVERIFY(notePixels > 50);
    // The curves still go over it all.
    QCOMPARE(columnsOf(image, 236, white ? clRed : clWhite, 50, 461).size(), 412);
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestGraph)
#include "tst_graph.moc"
