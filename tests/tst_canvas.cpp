/*
 * Paints lines, rectangles and text on small in-memory images through Canvas, then reads the
 * pixels back and compares them with exact colours. The drawing tests share one path: make an
 * image of one colour, set the pen, brush or font, draw, call Release, and then probe single
 * pixels or count those of a colour. Counting works because the shapes come out without blended
 * shades, so an antialiased edge would fail. The remaining tests cover font metrics, the painting
 * state around Release, and a device that refuses painting.
 */
#include "canvas.h"
#include "graphprobe.h"

#include <QtTest>

#include <cmath>
#include <cstdlib>

using namespace graphprobe;

// Qt Test calls the private slots in the order declared and runs a slot once per row of its _data
// partner. Each test builds its own image and canvas, so no pen, brush or position carries over.
class TestCanvas : public QObject {
    Q_OBJECT
private slots:
    void lineToLeavesEndUnpainted_data();
    void lineToLeavesEndUnpainted();
    void polylinePaintsEveryVertexButTheLast();
    void farOffLineIsCutToTheDevice_data();
    void farOffLineIsCutToTheDevice();
    void widePenIsTwoPixelsThick();
    void fillRectExcludesRightAndBottom();
    void textOutFillsItsCellWithASolidBrush();
    void textOutWithClearBrushLeavesTheCell();
    void fontSizeAndHeight_data();
    void fontSizeAndHeight();
    void settingsOutliveRelease();
    void deviceThatCannotPaint();
};

// The rows cover both directions along each axis, both diagonals' slopes and the shortest line.
// Each row needs two distinct points, since the start must be painted and the end must not.
void TestCanvas::lineToLeavesEndUnpainted_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("right") << QPoint(5, 10) << QPoint(30, 10);
    QTest::newRow("left") << QPoint(30, 10) << QPoint(5, 10);
    QTest::newRow("down") << QPoint(12, 3) << QPoint(12, 35);
    QTest::newRow("up") << QPoint(12, 35) << QPoint(12, 3);
    QTest::newRow("diagonal down-right") << QPoint(4, 4) << QPoint(30, 30);
    QTest::newRow("diagonal up-left") << QPoint(30, 30) << QPoint(4, 4);
    QTest::newRow("shallow up-left") << QPoint(36, 20) << QPoint(3, 9);
    QTest::newRow("shallow down-left") << QPoint(36, 9) << QPoint(3, 20);
    QTest::newRow("steep up-right") << QPoint(8, 37) << QPoint(19, 2);
    QTest::newRow("steep down-left") << QPoint(19, 2) << QPoint(8, 37);
    QTest::newRow("one pixel") << QPoint(7, 7) << QPoint(8, 7);
}

// The pixels are the start, one per step along the longer axis, each within
// half a pixel of the ideal line, and never the end point.
void TestCanvas::lineToLeavesEndUnpainted()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QImage image = blankImage(QSize(40, 40), 96, clWhite);
    Canvas canvas(&image);
    canvas.Pen.Color = clBlack;
    canvas.MoveTo(from.x(), from.y());
    canvas.LineTo(to.x(), to.y());
    // The pen rests on the end point although that pixel is unpainted, which lets a following
    // LineTo begin there.
    QCOMPARE(canvas.PenPos(), to);
    canvas.Release();

    QCOMPARE(image.pixelColor(from), clBlack);
    QCOMPARE(image.pixelColor(to), clWhite);
    const int dx = to.x() - from.x(), dy = to.y() - from.y();
    const int steps = std::max(std::abs(dx), std::abs(dy));
    // Exactly one pixel per step, so a gap or a doubled pixel changes the count. For (36, 20) to
    // (3, 9), dx = -33 and dy = -11, which gives 33 black pixels.
    QCOMPARE(countOf(image, clBlack), steps);
    // With the same line, at x = 35 the ideal y is 20 - 1/3 = 19.67: a pixel at y = 20 is off by
    // 0.33 and passes, one at y = 19 is off by 0.67 and fails. Dividing by the longer axis keeps
    // the divisor from being zero.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (image.pixelColor(x, y) != clBlack)
                continue;
            // Distance from the ideal line measured along the shorter axis.
            const double off = std::abs(dx) >= std::abs(dy)
                ? std::abs(y - (from.y() + double(dy) * (x - from.x()) / dx))
                : std::abs(x - (from.x() + double(dx) * (y - from.y()) / dy));
            QVERIFY2(off <= 0.5, qPrintable(QStringLiteral("(%1, %2) off by %3").arg(x).arg(y).arg(off)));
        }
    }
}

void TestCanvas::polylinePaintsEveryVertexButTheLast()
{
    QImage image = blankImage(QSize(40, 40), 96, clWhite);
    Canvas canvas(&image);
    canvas.Pen.Color = clRed;
    const QList<QPoint> points{{2, 30}, {10, 5}, {18, 25}, {26, 25}, {34, 8}};
    canvas.MoveTo(points[0].x(), points[0].y());
    for (int i = 1; i < points.size(); ++i)
        canvas.LineTo(points[i].x(), points[i].y());
    canvas.Release();
    // Each inner vertex is left out by the segment that ends there and painted by the one that
    // starts there. Only the last has no successor, hence the bound i + 1.
    for (int i = 0; i + 1 < points.size(); ++i)
        QCOMPARE(image.pixelColor(points[i]), clRed);
    QCOMPARE(image.pixelColor(points.last()), clWhite);
}

// The far coordinates still fit in a 32-bit int, but products of such distances do not.
void TestCanvas::farOffLineIsCutToTheDevice_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("farEnd");
    QTest::newRow("thin right") << 1 << QPoint(2000000000, 10);
    QTest::newRow("thin down") << 1 << QPoint(10, 2000000000);
    QTest::newRow("thin up") << 1 << QPoint(10, -2000000000);
    QTest::newRow("thin steep") << 1 << QPoint(30, -2000000000);
    QTest::newRow("wide up") << 2 << QPoint(10, -2000000000);
    QTest::newRow("wide steep") << 2 << QPoint(30, 2000000000);
}

// A point a curve value far beyond 0..1 maps to: the visible part is drawn,
// in time bounded by the device, not by the length of the line.
void TestCanvas::farOffLineIsCutToTheDevice()
{
    QFETCH(int, width);
    QFETCH(QPoint, farEnd);
    QImage image = blankImage(QSize(40, 40), 96, clWhite);
    Canvas canvas(&image);
    canvas.Pen.Color = clBlack;
    canvas.Pen.Width = width;
    canvas.MoveTo(10, 10);
    canvas.LineTo(farEnd.x(), farEnd.y());
    canvas.Release();
    QCOMPARE(image.pixelColor(10, 10), clBlack);
    // The line leaves through the device's edge in the direction of farEnd.
    const QPoint edge = farEnd.x() > 1000 ? QPoint(39, 10) : farEnd.y() > 1000 ? QPoint(10, 39) : QPoint(10, 0);
    // Only the lines parallel to an axis have an exit pixel known in advance; the steep rows rely
    // on the count below.
    if (farEnd.x() == 10 || farEnd.y() == 10)
        QCOMPARE(image.pixelColor(edge), clBlack);
    // The shortest visible part goes up from row 10 to row 0, which is 11 rows, so 10 is a floor
    // that every direction can reach.
    QVERIFY(countOf(image, clBlack) >= 10);
}

// Thick newest curve: a 2-wide pen covers two rows of a horizontal line.
void TestCanvas::widePenIsTwoPixelsThick()
{
    QImage image = blankImage(QSize(40, 40), 96, clWhite);
    Canvas canvas(&image);
    canvas.Pen.Color = clRed;
    canvas.Pen.Width = 2;
    canvas.MoveTo(5, 20);
    canvas.LineTo(35, 20);
    canvas.Release();
    const QList<int> rows = rowsOf(image, 20, clRed);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1] - rows[0], 1);
    // Row 20 must be one of the two, but the second may lie above or below it.
    QVERIFY(rows.contains(20));
}

void TestCanvas::fillRectExcludesRightAndBottom()
{
    QImage image = blankImage(QSize(20, 20), 96, clWhite);
    Canvas canvas(&image);
    canvas.Brush.Color = clTeal;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(3, 4, 9, 11);
    canvas.Release();
    // Width 9 - 3 = 6 and height 11 - 4 = 7, so 42 pixels. The probes below check the first and
    // last painted corners and one pixel just outside each side.
    QCOMPARE(countOf(image, clTeal), 6 * 7);
    QCOMPARE(image.pixelColor(3, 4), clTeal);
    QCOMPARE(image.pixelColor(8, 10), clTeal);
    QCOMPARE(image.pixelColor(9, 10), clWhite);
    QCOMPARE(image.pixelColor(8, 11), clWhite);
    QCOMPARE(image.pixelColor(2, 4), clWhite);
    QCOMPARE(image.pixelColor(3, 3), clWhite);
}

void TestCanvas::textOutFillsItsCellWithASolidBrush()
{
    QImage image = blankImage(QSize(80, 40), 96, clWhite);
    Canvas canvas(&image);
    canvas.Brush.Color = clBlack;
    canvas.Brush.Style = bsSolid;
    canvas.Font.Color = clGreen;
    const QString text = QStringLiteral("10 %");
    canvas.TextOut(12, 9, text);
    const QSize cell = canvas.TextExtent(text);
    canvas.Release();

    QVERIFY(cell.width() > 10);
    QCOMPARE(cell.height(), 13);  // an 11-pixel DejaVu Sans
    int ink = 0;
    QRect inkBox;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const bool inCell = QRect(QPoint(12, 9), cell).contains(x, y);
            if (!inCell) {
                QCOMPARE(c, clWhite);
                continue;
            }
            QVERIFY(c == clBlack || c == clGreen);  // cell fill or glyph, no blending
            if (c == clGreen) {
                ++ink;
                // Uniting 1x1 rectangles grows the null starting box into the tight bounds of the
                // glyphs.
                inkBox |= QRect(x, y, 1, 1);
            }
        }
    }
    QVERIFY(ink > 10);
    // Top-left corner at the point: the digits start right at x and just below y.
    QVERIFY(inkBox.left() >= 12 && inkBox.left() <= 14);
    QVERIFY(inkBox.top() >= 9 && inkBox.top() <= 12);
}

void TestCanvas::textOutWithClearBrushLeavesTheCell()
{
    QImage image = blankImage(QSize(80, 40), 96, clTeal);
    Canvas canvas(&image);
    canvas.Brush.Color = clBlack;
    canvas.Brush.Style = bsClear;
    canvas.Font.Color = clOlive;
    canvas.TextOut(5, 5, QStringLiteral("générations"));
    canvas.Release();
    QCOMPARE(countOf(image, clBlack), 0);
    QVERIFY(countOf(image, clOlive) > 20);
    // The two colours add up to the whole image, so no pixel has a third, blended shade.
    QCOMPARE(countOf(image, clOlive) + countOf(image, clTeal), 80 * 40);
}

void TestCanvas::fontSizeAndHeight_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("height");
    QTest::newRow("screen 96") << 96 << -11;
    QTest::newRow("72") << 72 << -8;
    QTest::newRow("120") << 120 << -13;
    QTest::newRow("printer 600") << 600 << -67;
    QTest::newRow("printer 1200") << 1200 << -133;
}

void TestCanvas::fontSizeAndHeight()
{
    QFETCH(int, dpi);
    QFETCH(int, height);
    QImage image = blankImage(QSize(4, 4), dpi, clWhite);
    Canvas canvas(&image);
    QCOMPARE(canvas.Font.Size(), 8);
    QCOMPARE(canvas.Font.Height(), height);
    // The text cell grows with the font: a line of text is a little over |Height|.
    const int cellHeight = canvas.TextExtent(QStringLiteral("0")).height();
    // Integer division sets the upper limit: a height of -11 allows cells of 11 to 16 pixels.
    QVERIFY(cellHeight >= -height && cellHeight <= -height * 3 / 2);
}

void TestCanvas::settingsOutliveRelease()
{
    QImage image = blankImage(QSize(30, 30), 96, clWhite);
    Canvas canvas(&image);
    canvas.Pen.Color = clTeal;
    canvas.Pen.Width = 1;
    canvas.Brush.Color = clGray;
    canvas.Font.Color = clRed;
    canvas.MoveTo(0, 2);
    canvas.LineTo(30, 2);
    // Drawing alone started the painting; no Begin was called.
    QVERIFY(canvas.IsPainting());
    QVERIFY(canvas.Release());
    QVERIFY(!canvas.IsPainting());
    // A deep copy, so the second round of drawing cannot reach it.
    const QImage afterFirst = image.copy();
    QCOMPARE(afterFirst.pixelColor(10, 2), clTeal);

    // The next call paints again with the same settings.
    canvas.MoveTo(0, 20);
    canvas.LineTo(30, 20);
    canvas.FillRect(0, 25, 30, 30);
    QVERIFY(canvas.IsPainting());
    canvas.Release();
    QCOMPARE(image.pixelColor(10, 20), clTeal);
    QCOMPARE(image.pixelColor(10, 27), clGray);
    QCOMPARE(canvas.Font.Color, clRed);
    QCOMPARE(afterFirst.pixelColor(10, 20), clWhite);  // the released image was whole
}

void TestCanvas::deviceThatCannotPaint()
{
    QImage null;
    Canvas canvas(&null);
    QVERIFY(!canvas.Begin());
    canvas.MoveTo(0, 0);
    canvas.LineTo(10, 10);
    canvas.FillRect(0, 0, 5, 5);
    canvas.TextOut(0, 0, QStringLiteral("0"));
    QVERIFY(!canvas.IsPainting());
    // The position follows MoveTo and LineTo even when nothing can be painted, and FillRect and
    // TextOut leave it alone.
    QCOMPARE(canvas.PenPos(), QPoint(10, 10));
}

// Creates the application object before the tests run; Qt needs it for fonts.
QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
