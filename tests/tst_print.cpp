/*
 * Checks the printed graph pixel by pixel against one worked page layout. Most tests fill a curve
 * store with flat curves, draw the page onto an in-memory image through printedPage, then compare
 * grid rows, tick columns, text samples and curve colours with positions worked out by hand. Flat
 * curves make each expected curve a single y, which pageY gives. The last two tests go through a
 * real QPrinter instead: one rasterises the resulting PDF with pdftoppm and looks for the same
 * positions, the other expects printing to fail.
 */
#include "canvas.h"
#include "curvestore.h"
#include "graphprobe.h"
#include "printedgraph.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

using namespace graphprobe;

namespace {

// The worked example: a 4800 x 6600 printable area at 600 dpi, |h| = 67, so
// mx 240, my 330, W 3840, H 5280 and the 0 % line at 5610.
const QSize kArea(4800, 6600);
const int kDpi = 600;
// Listed from 0 % up to 100 %, so y decreases by 528 (5280 / 10) at each step and the index times
// ten is the percentage. Label checks rely on that order; comparisons with rows scanned from the
// top need sorted() first.
const QList<int> kGridLines{5610, 5082, 4554, 4026, 3498, 2970, 2442, 1914, 1386, 858, 330};

// Takes its argument by value, so the shared constant list is left untouched.
QList<int> sorted(QList<int> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

// Tick columns for 100 generations: one every 10 generations, 3840 / 10 = 384 pixels apart, from
// 240 to 4080.
QList<int> ticksAt100()
{
    QList<int> x;
    for (int k = 0; k <= 10; ++k)
        x << 240 + 384 * k;
    return x;
}

// Builds a store whose curves are horizontal lines: row 0 is the newest curve, and the pairs give
// row and value for remembered ones. Rows that are not listed stay as emptyMemory() left them and
// are not drawn.
CurveStore storeWithRows(double newest, std::initializer_list<std::pair<int, double>> remembered)
{
    CurveStore store;
    store.emptyMemory();
    // Must follow emptyMemory(), which sets raz to true.
    store.raz = false;
    for (double &v : store.courbes[0])
        v = newest;
    for (auto [row, value] : remembered)
        for (double &v : store.courbes[row])
            v = value;
    return store;
}

// The page drawn on an image standing for the printable area.
QImage printedPage(const PrintedGraphInput &input, QColor paper = clWhite)
{
    QImage page = blankImage(kArea, kDpi, paper);
    Canvas canvas(&page);
    drawPrintedPage(canvas, kArea, input);
    // The canvas paints on the local image, so it is released before that image is handed back.
    canvas.Release();
    return page;
}

// A list as Qt Test prints it; toString's buffer is ours to free.
QString listText(const QList<int> &values)
{
    const std::unique_ptr<char[]> text(QTest::toString(values));
    return QString::fromLatin1(text.get());
}

// y of a frequency on the worked example's page.
int pageY(double v)
{
    // Same mapping as the grid: 0.25 gives 5610 - 1320 = 4290, between two grid lines, while 0.5
    // gives 2970 and 0.8 gives 1386, which are the 50 % and 80 % lines themselves.
    return 5610 - qRound(5280 * v);
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data is not a test itself: it
// supplies the rows for the slot of the same name, which runs once per row.
class TestPrint : public QObject {
    Q_OBJECT
private slots:
    void workedExampleGeometry();
    void workedExampleGridAndLabels();
    void workedExampleTicksAndNumbers();
    void workedExampleCaptions();
    void noBackgroundAndTransparentTexts();
    void tickSteps_data();
    void tickSteps();
    void curves_data();
    void curves();
    void newestCurveSurvivesEmptiedMemory();
    void printsOnePdfPage();
    void refusedDeviceDrawsNothing();
};

void TestPrint::workedExampleGeometry()
{
    // The plot therefore spans x 240 to 4080 and y 330 to 5610; the pixel limits used in the other
    // tests follow from these bounds.
    const GraphLayout layout = pageLayout(kArea, 67, 1);
    QCOMPARE(layout.left, 240);
    QCOMPARE(layout.top, 330);
    QCOMPARE(layout.width, 3840);
    QCOMPARE(layout.height, 5280);
    QImage probe = blankImage(QSize(1, 1), kDpi, clWhite);
    // Ties the 67 passed to pageLayout to the font height a canvas really has at 600 dpi; the
    // canvas reports it as a negative number.
    QCOMPARE(Canvas(&probe).Font.Height(), -67);
}

void TestPrint::workedExampleGridAndLabels()
{
    // 0.33 puts the red curve at y 3868, off every grid line. A value such as 0.5 would paint over
    // a line and break the list of green rows.
    const CurveStore store = storeWithRows(0.33, {});
    const QImage page = printedPage({store, 100, true, false, QStringLiteral("A")});

    // Column 500 lies between the ticks at 240 and 624, so the green found there comes from grid
    // lines alone.
    QCOMPARE(rowsOf(page, 500, clGreen), sorted(kGridLines));
    for (int y : kGridLines) {
        // Lines overrun the plot by 10 pixels on each side: the first green pixel is 230 and the
        // last is 4089, since the right bound 4080 + 10 is exclusive.
        QCOMPARE(page.pixelColor(229, y), clWhite);
        QCOMPARE(page.pixelColor(230, y), clGreen);
        QCOMPARE(page.pixelColor(4089, y), clGreen);
        QCOMPARE(page.pixelColor(4090, y), clWhite);
    }
    // Labels hang from their lines.
    for (int i = 0; i < 10; ++i) {
        const TextSample label = sampleText(page, QString::number(10 * i), clGreen, std::nullopt, clWhite);
        QCOMPARE(textMismatch(page, QPoint(143, kGridLines[i]), label), QString());
    }
    const TextSample hundred = sampleText(page, QStringLiteral("100 %"), clGreen, std::nullopt, clWhite);
    // Its cell is crossed by the 100 % line and the first tick.
    QCOMPARE(textMismatch(page, QPoint(76, 330), hundred, {330}, {240}), QString());
    // Counter-check: shifting the expected position up by one pixel must be reported, which shows
    // that the comparison above, despite its excluded row and column, still detects a one-pixel
    // error.
    QVERIFY(!textMismatch(page, QPoint(76, 329), hundred, {330}, {240}).isEmpty());
}

void TestPrint::workedExampleTicksAndNumbers()
{
    const CurveStore store = storeWithRows(0.5, {});
    const QImage page = printedPage({store, 100, true, false, QStringLiteral("A")});
    // Row 325 is above the 100 % line at 330 but inside the ticks, which start at 320, so neither
    // grid lines nor curves can disturb the result.
    QCOMPARE(columnsOf(page, 325, clGreen), ticksAt100());
    for (int k = 0; k <= 10; ++k) {
        const int x = 240 + 384 * k;
        QCOMPARE(page.pixelColor(x, 319), clWhite);
        QCOMPARE(page.pixelColor(x, 320), clGreen);
        QCOMPARE(page.pixelColor(x, 5619), clGreen);
        QCOMPARE(page.pixelColor(x, 5620), clWhite);
        const TextSample number = sampleText(page, QString::number(10 * k), clGreen, std::nullopt, clWhite);
        // The offset of 33 is the same for "0", "50" and "100": numbers are placed from the tick,
        // not centred according to their own width.
        QCOMPARE(textMismatch(page, QPoint(x - 33, 5625), number), QString());
    }
}

void TestPrint::workedExampleCaptions()
{
    const CurveStore store = storeWithRows(0.5, {});
    const QImage page = printedPage({store, 100, true, false, QStringLiteral("Hb-A")});
    const TextSample generations = sampleText(page, QStringLiteral("générations"), clOlive, std::nullopt, clWhite);
    QCOMPARE(textMismatch(page, QPoint(4040, 5725), generations), QString());
    const TextSample caption = sampleText(page, QStringLiteral("fréquence de l'allèle Hb-A"), clOlive,
                                          std::nullopt, clWhite);
    // The allele name given in the input has to reappear at the end of the caption.
    QCOMPARE(textMismatch(page, QPoint(10, 230), caption), QString());
}

void TestPrint::noBackgroundAndTransparentTexts()
{
    // A paper colour other than white reveals any fill: a page or text background painted white
    // would go unnoticed on the default paper.
    const QColor paper(200, 190, 180);
    const CurveStore store = storeWithRows(0.5, {});
    const QImage page = printedPage({store, 100, true, false, QStringLiteral("A")}, paper);
    QCOMPARE(page.pixelColor(0, 0), paper);
    // This point is inside the plot but clear of lines and ticks, between columns 624 and 1008 and
    // rows 858 and 1386.
    QCOMPARE(page.pixelColor(1000, 1000), paper);
    QCOMPARE(page.pixelColor(4799, 6599), paper);
    // Inside the "0" label's cell, only glyph pixels changed.
    const TextSample zero = sampleText(page, QStringLiteral("0"), clGreen, std::nullopt, paper);
    QCOMPARE(textMismatch(page, QPoint(143, 5610), zero), QString());
}

void TestPrint::tickSteps_data()
{
    QTest::addColumn<int>("nbgen");
    QTest::addColumn<QList<int>>("generations");
    // Each expected list is built from a step and a last generation. The step grows with nbgen:
    // 100 still gets a tick every 10, while 101 moves to every 20 and so stops at 100. Negative,
    // zero and huge counts expect no tick at all.
    QTest::newRow("10") << 10 << generationsEvery(1, 10);
    QTest::newRow("20") << 20 << generationsEvery(2, 20);
    QTest::newRow("50") << 50 << generationsEvery(5, 50);
    QTest::newRow("55: none at 55") << 55 << generationsEvery(10, 50);
    QTest::newRow("100") << 100 << generationsEvery(10, 100);
    QTest::newRow("101") << 101 << generationsEvery(20, 100);
    QTest::newRow("200") << 200 << generationsEvery(20, 200);
    QTest::newRow("negative") << -3 << QList<int>();
    QTest::newRow("zero") << 0 << QList<int>();
    QTest::newRow("1000000") << 1000000 << QList<int>();
}

void TestPrint::tickSteps()
{
    QFETCH(int, nbgen);
    QFETCH(QList<int>, generations);
    // Both values fall between grid lines, at y 2706 and 4290, so the curves do not hide any green
    // row checked below.
    const CurveStore store = storeWithRows(0.55, {{1, 0.25}});
    const QImage page = printedPage({store, nbgen, true, false, QStringLiteral("A")});
    QList<int> expected;
    // Integer arithmetic, multiplying before dividing: with 55 generations, tick 10 is at 240 +
    // 38400 / 55 = 938. An empty list never reaches the division, which matters for the row where
    // nbgen is 0.
    for (int g : generations)
        expected << 240 + g * 3840 / nbgen;
    QCOMPARE(columnsOf(page, 325, clGreen), expected);
    QCOMPARE(rowsOf(page, 500, clGreen), sorted(kGridLines));
    const TextSample generationsText = sampleText(page, QStringLiteral("générations"), clOlive, std::nullopt, clWhite);
    QCOMPARE(textMismatch(page, QPoint(4040, 5725), generationsText), QString());
    // Without ticks there must be no curves either, although the grid and the captions checked
    // above are still drawn.
    if (generations.isEmpty()) {
        QCOMPARE(countOf(page, clRed), 0);
        QCOMPARE(countOf(page, clGray), 0);
    } else {
        // With 55 the curves still reach the right edge of the plot; beyond
        // 100 they end at the last generation computed.
        const int end = 240 + std::min(nbgen, 100) * 3840 / nbgen - 1;
        QCOMPARE(page.pixelColor(end, pageY(0.55)), clRed);
        QCOMPARE(page.pixelColor(end, pageY(0.25)), clGray);
    }
}

void TestPrint::curves_data()
{
    QTest::addColumn<bool>("several");
    QTest::addColumn<bool>("thick");
    QTest::addColumn<QList<int>>("grayRows");
    QTest::addColumn<QList<int>>("redRows");
    // Expected rows run from top to bottom, hence 0.8 (1386) before 0.25 (4290). Turning several
    // off removes the gray curves only, and thick adds a second row, 2969, to the red curve while
    // gray ones stay one pixel high.
    QTest::newRow("several curves") << true << false << QList<int>{pageY(0.8), pageY(0.25)}
                                    << QList<int>{2970};
    QTest::newRow("several curves off") << false << false << QList<int>() << QList<int>{2970};
    QTest::newRow("thick") << true << true << QList<int>{pageY(0.8), pageY(0.25)}
                           << QList<int>{2969, 2970};
}

void TestPrint::curves()
{
    QFETCH(bool, several);
    QFETCH(bool, thick);
    QFETCH(QList<int>, grayRows);
    QFETCH(QList<int>, redRows);
    CurveStore store = storeWithRows(0.5, {{1, 0.25}, {2, 0.8}, {3, 0.6}});
    // The mark in its first entry makes the whole row count as empty, so 0.6 (y 2442) must be
    // absent from the gray rows even though the other entries hold values.
    store.courbes[3][0] = CurveStore::kEmptyMark;
    const QImage page = printedPage({store, 100, several, thick, QStringLiteral("A")});
    // 0.5 plots on the 50 % line, over it.
    QCOMPARE(rowsOf(page, 1000, clRed), redRows);
    QCOMPARE(rowsOf(page, 1000, clGray), grayRows);
}

void TestPrint::newestCurveSurvivesEmptiedMemory()
{
    CurveStore store = storeWithRows(0.5, {{1, 0.25}, {2, 0.8}});
    // Emptying happens after the rows are filled: the remembered curves must vanish while row 0
    // remains drawable, even with several curves requested.
    store.emptyMemory();
    QVERIFY(store.raz);
    const QImage page = printedPage({store, 100, true, false, QStringLiteral("A")});
    QCOMPARE(rowsOf(page, 1000, clRed), QList<int>{2970});
    QCOMPARE(countOf(page, clGray), 0);
}

// A real print to a PDF file: one page whose rendering shows the grid, the
// ticks and the curves where the worked example puts them.
void TestPrint::printsOnePdfPage()
{
    const QString outDir = QStringLiteral(BRALUNE_BINARY_DIR "/test-output");
    QVERIFY(QDir().mkpath(outDir));
    const QString pdf = outDir + QStringLiteral("/print-example.pdf");
    // Removes the result of an earlier run, so that the checks below cannot pass on a stale file.
    QFile::remove(pdf);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(kDpi);
    // 8 x 11 inches without margins at 600 dpi is 4800 x 6600 pixels, the worked example's area.
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(8, 11), QPageSize::Inch), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
    QCOMPARE(printer.pageLayout().paintRectPixels(printer.resolution()).size(), kArea);

    const CurveStore store = storeWithRows(0.5, {{1, 0.25}});
    QVERIFY(printGraph(printer, {store, 100, true, false, QStringLiteral("A")}));

    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // The character after "/Page" is part of each pattern so that the "/Type /Pages" tree node is
    // not counted as a page.
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);

    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // Skipping leaves the test here, after the checks that need only the file's bytes.
    if (pdftoppm.isEmpty())
        QSKIP("pdftoppm is not installed");
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // Renders a strip of the page at the printer's resolution, as gray levels.
    auto render = [&](QRect strip, const QString &name) {
        QProcess p;
        p.start(pdftoppm, {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
                           QStringLiteral("-x"), QString::number(strip.x()), QStringLiteral("-y"),
                           QString::number(strip.y()), QStringLiteral("-W"), QString::number(strip.width()),
                           QStringLiteral("-H"), QString::number(strip.height()),
                           QStringLiteral("-singlefile"), pdf, tmp.filePath(name)});
        // A failed or overlong run yields a null image, which the callers test with isNull().
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            return QImage();
        return QImage(tmp.filePath(name + QStringLiteral(".pgm")));
    };
    // Dark runs along a line of the strip, each given by its centre.
    auto darkRuns = [](const QImage &image, bool down) {
        QList<int> centres;
        const int n = down ? image.height() : image.width();
        int start = -1;
        // Goes one step past the end, where dark is false without reading a pixel, so that a run
        // touching the edge is closed too.
        for (int i = 0; i <= n; ++i) {
            const bool dark = i < n && qGray(down ? image.pixel(2, i) : image.pixel(i, 2)) < 200;
            if (dark && start < 0)
                start = i;
            if (!dark && start >= 0) {
                centres << (start + i - 1) / 2;
                start = -1;
            }
        }
        return centres;
    };
    // Requires the same number of runs and allows each centre to be off by one pixel. Both lists
    // must be in ascending order.
    auto near = [](const QList<int> &found, const QList<int> &expected) {
        if (found.size() != expected.size())
            return false;
        for (int i = 0; i < found.size(); ++i)
            if (std::abs(found[i] - expected[i]) > 1)
                return false;
        return true;
    };

    // Read at x 1102, between the ticks at 1008 and 1392. Twelve runs are expected: the eleven
    // grid lines and the 0.25 curve; the 0.5 curve merges with the 50 % line.
    const QImage column = render(QRect(1100, 0, 5, kArea.height()), QStringLiteral("column"));
    QVERIFY(!column.isNull());
    QCOMPARE(column.size(), QSize(5, kArea.height()));
    const QList<int> rows = darkRuns(column, true);
    QVERIFY2(near(rows, sorted(kGridLines + QList<int>{pageY(0.25)})), qPrintable(QStringLiteral("dark rows: ") + listText(rows)));

    // Read at y 3102, between the grid lines at 2970 and 3498 and away from both curves, so only
    // the eleven ticks cross it.
    const QImage row = render(QRect(0, 3100, kArea.width(), 5), QStringLiteral("row"));
    QVERIFY(!row.isNull());
    const QList<int> columns = darkRuns(row, false);
    QVERIFY2(near(columns, ticksAt100()), qPrintable(QStringLiteral("dark columns: ") + listText(columns)));
}

void TestPrint::refusedDeviceDrawsNothing()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // The parent folder is never created, so the printer cannot open its output file.
    const QString pdf = tmp.filePath(QStringLiteral("no-such-folder/page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    const CurveStore store = storeWithRows(0.5, {});
    // Has to be registered before printing. It also acts as a check, since Qt Test fails the test
    // if the announced warning never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("QPainter::begin.*")));
    QVERIFY(!printGraph(printer, {store, 100, true, false, QStringLiteral("A")}));
    QVERIFY(!QFile::exists(pdf));
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// here as well.
QTEST_MAIN(TestPrint)
#include "tst_print.moc"
