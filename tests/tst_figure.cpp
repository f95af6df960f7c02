// The saved and copied figure: the screen's graph at 2x, SVG and PDF, caption and legend.
#include "canvas.h"
#include "curveplot.h"
#include "curvestore.h"
#include "figure.h"
#include "figurefile.h"
#include "graphframe.h"
#include "graphmapping.h"
#include "graphprobe.h"

#include <QtTest>

#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace graphprobe;

namespace {

// Checks that an exported figure matches what the screen would show, by encoding it as PNG, SVG or
// PDF and reading the result back. Each drawing test builds a small store of flat curves, wraps it
// with options and a caption in a FigureInput, and passes that to figureImage or encodeFigure.
// Colors and positions are checked on pixels, wording on the texts pulled out of the SVG, and the
// page by external PDF tools. The tests share no state, so their order does not matter.
const QString kCaption = QStringLiteral(
    "Sélection naturelle — allèles A et a, f0 = 0.5, valeurs sélectives A//A 1, A//a 1, a//a 0.8, 100 générations");

// A newest run at 0.5 (also in memory row 2) and a remembered one at 0.25 in row 1.
CurveStore storeWithTwoRuns()
{
    CurveStore store;
    store.emptyMemory();
    store.raz = false;
    // Generations 0 to 100 inclusive make 101 values, to match the nbgen of 100 set in figureOf.
    for (int g = 0; g <= 100; ++g) {
        store.courbes[1][g] = 0.25;
        store.courbes[2][g] = store.courbes[0][g] = 0.5;
    }
    store.numcourbe = 3;
    return store;
}

// The default caption stands for a figure with a run; withoutARunTheFrameSaysSo passes an empty
// one instead.
FigureInput figureOf(const CurveStore &store, ScreenOptions options = {}, QString caption = kCaption)
{
    FigureInput input{store};
    input.nbgen = 100;
    input.options = options;
    input.nomall1 = QStringLiteral("A");
    input.caption = caption;
    return input;
}

// The graph as the screen's renderer draws it at the size of a figure's graph part, at 2x.
QImage rendererGraph(const FigureInput &input)
{
    QImage image(figureGraphSize(kFigureSize) * kFigureScale, QImage::Format_RGB32);
    // With the ratio set, painting coordinates are logical pixels, so the layout computed below
    // needs no scaling of its own.
    image.setDevicePixelRatio(kFigureScale);
    // 96 dots per inch over 0.0254 m per inch gives 3780 dots per meter. Font sizes in points
    // depend on this density, so another value could change the tick labels and break the pixel
    // comparison.
    image.setDotsPerMeterX(qRound(96 / 0.0254));
    image.setDotsPerMeterY(qRound(96 / 0.0254));
    // A color foreign to the figure: a pixel that the frame and curves leave unpainted stays
    // magenta and shows up as a difference.
    image.fill(Qt::magenta);
    Canvas canvas(&image);
    const GraphLayout layout = figureGraphLayout(canvas, kFigureSize, input.options);
    drawGraphFrame(canvas, layout, input.nbgen, input.nomall1);
    drawGraphCurves(canvas, layout, input.store, input.nbgen, screenCurveStyle(input.options));
    // The canvas was given a pointer to the local image, so it is released before that image is
    // returned.
    canvas.Release();
    return image;
}

// The texts of an SVG document, one after the other, separated by spaces.
QString svgTexts(const QByteArray &svg)
{
    QXmlStreamReader xml(svg);
    QStringList texts;
    while (!xml.atEnd()) {
        xml.readNext();
        // Skips the indentation between elements. Since each piece is simplified and then joined
        // by one space, a phrase wrapped at a space over several text elements is still found
        // whole.
        if (xml.isCharacters() && !xml.isWhitespace())
            texts << xml.text().toString().simplified();
    }
    return texts.join(QLatin1Char(' '));
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that does not start, runs over 60 seconds or exits with an error yields an empty
    // string, which then fails the caller's content checks.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data first fills the table of rows
// for the test of the same name.
class FigureTest : public QObject {
    Q_OBJECT
private slots:
    void pngGraphIsTheRenderersAt2x_data();
    void pngGraphIsTheRenderersAt2x();
    void thinLinesAreWholeLogicalPixels();
    void withoutARunTheFrameSaysSo();
    void legendFollowsTheOptions();
    void longCaptionStaysInside();
    void svgIsValid();
    void pdfIsOneLandscapePageWithTheCaption();
    void formatsByName_data();
    void formatsByName();
};

void FigureTest::pngGraphIsTheRenderersAt2x_data()
{
    QTest::addColumn<bool>("white");
    QTest::addColumn<bool>("thick");
    QTest::addColumn<bool>("several");
    QTest::addColumn<bool>("drift");
    QTest::newRow("white, several") << true << false << true << false;
    QTest::newRow("black, thick") << false << true << true << false;
    QTest::newRow("newest only, drift ticks") << true << false << false << true;
}

// Compares the graph part of the decoded PNG with rendererGraph pixel by pixel, then checks the
// curves' positions separately, since an error common to both drawings would pass the first
// comparison.
void FigureTest::pngGraphIsTheRenderersAt2x()
{
    QFETCH(bool, white);
    QFETCH(bool, thick);
    QFETCH(bool, several);
    QFETCH(bool, drift);
    const CurveStore store = storeWithTwoRuns();
    ScreenOptions options;
    options.whiteBackground = white;
    options.thickLine = thick;
    options.severalCurves = several;
    options.tickNumbers = drift ? TickNumbers::RightOfTick : TickNumbers::LeftOfTick;
    const FigureInput input = figureOf(store, options);

    QImage png;
    QVERIFY(png.loadFromData(encodeFigure(input, FigureFormat::Png, QStringLiteral("t")), "PNG"));
    QCOMPARE(png.size(), kFigureSize * 2);
    const QImage expected = rendererGraph(input);
    // The graph starts at the figure's top left corner, with the text block below it. Both images
    // are brought to RGB32 so that pixel() compares like with like.
    const QImage graph = png.copy(QRect(QPoint(0, 0), expected.size())).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(graph.size(), expected.size());
    for (int y = 0; y < graph.height(); ++y)
        for (int x = 0; x < graph.width(); ++x)
            if (graph.pixel(x, y) != expected.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) differs").arg(x).arg(y)));

    // The newest curve stands where the screen's mapping puts 0.5, and the gray
    // one only with "Plusieurs courbes".
    const GraphLayout layout = screenLayout(ScreenGeometry::forSurface(800, figureGraphSize(kFigureSize).height()),
                                           figureGraphSize(kFigureSize), 8, -11, options);
    // The layout is in logical pixels and the PNG in device pixels, hence the factor 2. Both
    // curves are flat, so the choice of generation does not change the rows expected.
    const int x = 2 * generationX(layout, 37, 100);
    QVERIFY(rowsOf(png, x, white ? clRed : clWhite).contains(2 * frequencyY(layout, 0.5)));
    // Tests absence as well as presence: row 1 stays in the store when only the newest curve is
    // asked for, yet must not be drawn.
    QCOMPARE(rowsOf(png, x, clGray).contains(2 * frequencyY(layout, 0.25)), several);
    // Twice the pixels at twice the density, 192 dots per inch or 7559 per meter, keeps the
    // figure's physical size.
    QCOMPARE(png.dotsPerMeterX(), qRound(192 / 0.0254));
}

void FigureTest::thinLinesAreWholeLogicalPixels()
{
    // At 2x a 1-pixel line covers two device rows, with no gaps along it.
    const CurveStore store = storeWithTwoRuns();
    const QImage image = figureImage(figureOf(store)).convertToFormat(QImage::Format_RGB32);
    const GraphLayout layout = screenLayout(ScreenGeometry::forSurface(800, figureGraphSize(kFigureSize).height()),
                                           figureGraphSize(kFigureSize), 8, -11, ScreenOptions{});
    const int bottom = gridLineY(layout, 0);
    // The last column is inclusive. With left 50 and width 700, say, the range is 80 to 1519: 1440
    // device columns for 720 logical pixels.
    const int from = 2 * (layout.left - 10), to = 2 * (layout.left + layout.width + 10) - 1;
    for (int y : {2 * bottom, 2 * bottom + 1})
        QCOMPARE(columnsOf(image, y, clGreen, from, to).size(), to - from + 1);
    // A line placed one device row higher, or one row thicker upwards, would fill this row too and
    // give the full count.
    QVERIFY(columnsOf(image, 2 * bottom - 1, clGreen, from, to).size() < 100);  // only the ticks cross above
}

void FigureTest::withoutARunTheFrameSaysSo()
{
    const CurveStore store = storeWithTwoRuns();  // what is stored is not shown without a run
    // Only the empty caption says that there is no run; the store and nbgen are those of the other
    // tests.
    const FigureInput input = figureOf(store, {}, QString());
    const QImage image = figureImage(input).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(countOf(image, clRed), 0);
    QCOMPARE(countOf(image, clGray), 0);
    // Shows that the frame is still drawn, so the zero counts above do not come from a blank
    // image.
    QVERIFY(countOf(image, clGreen) > 0);
    const QString texts = svgTexts(encodeFigure(input, FigureFormat::Svg, QStringLiteral("t")));
    QVERIFY2(texts.contains(QStringLiteral("Aucune courbe à montrer : lancez une simulation.")), qPrintable(texts));
    QVERIFY(!texts.contains(QStringLiteral("courbe la plus récente")));
}

void FigureTest::legendFollowsTheOptions()
{
    CurveStore store = storeWithTwoRuns();
    // The store is captured by reference, so the change made to it further down reaches the later
    // call.
    auto legend = [&](bool several) {
        ScreenOptions options;
        options.severalCurves = several;
        return svgTexts(encodeFigure(figureOf(store, options), FigureFormat::Svg, QStringLiteral("t")));
    };
    QVERIFY(legend(true).contains(QStringLiteral("courbe la plus récente")));
    QVERIFY(legend(true).contains(QStringLiteral("courbes précédentes")));
    QVERIFY(!legend(false).contains(QStringLiteral("courbes précédentes")));
    // Marking generation 0 is enough here, though the row's other values stay at 0.25. Row 2 still
    // repeats the newest run, and must not count as an earlier one.
    store.courbes[1][0] = CurveStore::kEmptyMark;  // the newest run alone in memory: nothing earlier
    QVERIFY(!legend(true).contains(QStringLiteral("courbes précédentes")));
}

void FigureTest::longCaptionStaysInside()
{
    const CurveStore store = storeWithTwoRuns();
    // Wide letters without a space leave no place to break the line, so wrapping alone cannot make
    // the caption fit.
    const QString name = QString(300, QLatin1Char('W'));
    const QString caption = QStringLiteral("Sélection naturelle — allèles ") + name + QStringLiteral(" et ") + name;
    ScreenOptions options;
    options.whiteBackground = false;
    const QImage image = figureImage(figureOf(store, options, caption)).convertToFormat(QImage::Format_RGB32);
    // White ink in the text block, none in its right padding or below it.
    const int top = 2 * figureGraphSize(kFigureSize).height();
    const QImage block = image.copy(0, top, image.width(), image.height() - top);
    // Without ink in the block, the two zero counts below would pass for nothing.
    QVERIFY(countOf(block, clWhite) > 0);
    QCOMPARE(countOf(block.copy(image.width() - 2 * 9, 0, 2 * 9, block.height()), clWhite), 0);
    QCOMPARE(countOf(block.copy(0, block.height() - 4, block.width(), 4), clWhite), 0);
    const QString texts = svgTexts(encodeFigure(figureOf(store, options, caption), FigureFormat::Svg, QStringLiteral("t")));
    // The ellipsis shows that the caption was shortened, not merely cut off at the edge.
    QVERIFY(texts.contains(QStringLiteral("…")));
}

void FigureTest::svgIsValid()
{
    const CurveStore store = storeWithTwoRuns();
    const QByteArray svg = encodeFigure(figureOf(store), FigureFormat::Svg, QStringLiteral("Bralune"));
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    // The view box is in logical units, without the 2x of the PNG.
    QCOMPARE(renderer.viewBox(), QRect(QPoint(0, 0), kFigureSize));
    QXmlStreamReader xml(svg);
    while (!xml.atEnd())
        xml.readNext();
    // The reader also reports its end on a syntax error, so the loop finishes either way and only
    // this check tells the two apart.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    const QString texts = svgTexts(svg);
    QVERIFY2(texts.contains(kCaption), qPrintable(texts));
    QVERIFY(texts.contains(QStringLiteral("fréquence de l'allèle A")));
    // Drawn as vectors: the curves are paths or lines, not an embedded image.
    QVERIFY(!svg.contains("<image"));
}

void FigureTest::pdfIsOneLandscapePageWithTheCaption()
{
    // The path is empty when the tool is not found, and the test is then skipped, not failed.
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdfinfo.isEmpty() || pdftotext.isEmpty())
        QSKIP("poppler-utils are not installed");
    const CurveStore store = storeWithTwoRuns();
    const QByteArray pdf = encodeFigure(figureOf(store), FigureFormat::Pdf, QStringLiteral("Bralune"));
    QVERIFY(pdf.startsWith("%PDF"));
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("figure.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size());
    // Closing flushes the buffered bytes, so the external programs read a complete file.
    file.close();

    const QString info = run(pdfinfo, {file.fileName()});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    // A4 is 297 x 210 mm, or 841.89 x 595.28 points at 72 per inch. The width may be printed
    // rounded or not, hence 841 or 842; the larger side coming first makes it landscape.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts"))),
             qPrintable(info));
    // The dash sends the text to standard output, which run returns; simplified() rejoins a
    // caption wrapped over several lines.
    const QString text = run(pdftotext, {file.fileName(), QStringLiteral("-")}).simplified();
    QVERIFY2(text.contains(kCaption), qPrintable(text));
}

void FigureTest::formatsByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");  // -1: none
    QTest::newRow("png") << "a/selection-2026-12-15-14h30.png" << int(FigureFormat::Png);
    QTest::newRow("upper case") << "figure.SVG" << int(FigureFormat::Svg);
    QTest::newRow("pdf") << "figure.pdf" << int(FigureFormat::Pdf);
    QTest::newRow("none") << "figure" << -1;
    QTest::newRow("other") << "figure.jpg" << -1;
}

void FigureTest::formatsByName()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    const std::optional<FigureFormat> found = figureFormatOfName(name);
    // An empty result becomes -1, so a single comparison covers both known and refused names.
    QCOMPARE(found ? int(*found) : -1, format);
}

// This macro also creates the application object, which Qt needs before it can draw text with
// fonts.
QTEST_MAIN(FigureTest)
#include "tst_figure.moc"
