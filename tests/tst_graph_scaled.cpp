// The screen graph on a screen scaled to 200 %: the same geometry in logical
// pixels, drawn at the screen's resolution rather than enlarged afterwards.
#include "curvestore.h"
#include "drawingsurface.h"
#include "graphprobe.h"
#include "screengraph.h"

#include <QApplication>
#include <QtTest>

using namespace graphprobe;

namespace {

constexpr int kRatio = 2;

// The worked example of a 512 x 374 surface, in logical pixels.
const QList<int> kGridRows{30, 60, 89, 119, 148, 177, 207, 236, 266, 295, 324};
const QList<int> kTicksAt100{50, 91, 132, 173, 214, 256, 297, 338, 379, 420, 462};

// The device rows (or columns) of logical ones: 2 v and 2 v + 1.
QList<int> devicePixels(const QList<int> &logical)
{
    QList<int> device;
    for (int v : logical)
        device << kRatio * v << kRatio * v + 1;
    return device;
}

CurveStore storeWith(double newest, double remembered)
{
    CurveStore store;
    store.emptyMemory();
    store.raz = false;
    for (double &v : store.courbes[0])
        v = newest;
    for (double &v : store.courbes[1])
        v = remembered;
    return store;
}

} // namespace

class TestGraphScaled : public QObject {
    Q_OBJECT
private slots:
    void surfaceHoldsDevicePixels();
    void gridAndTicksAreTwoDevicePixelsWide();
    void curvesAreTwiceAsWide_data();
    void curvesAreTwiceAsWide();
    void textIsDrawnAtDeviceResolution();
    void widgetShowsEveryDevicePixel();

private:
    // A 512 x 374 surface with the worked example's frame, white background.
    DrawingSurface &frameOnSurface(const ScreenOptions &options = {});
    std::unique_ptr<DrawingSurface> surface;
};

DrawingSurface &TestGraphScaled::frameOnSurface(const ScreenOptions &options)
{
    surface = std::make_unique<DrawingSurface>();
    surface->resize(512, 374);
    drawScreenFrame(*surface, ScreenGeometry::forSurface(512, 374), 100, options, QStringLiteral("A"));
    return *surface;
}

void TestGraphScaled::surfaceHoldsDevicePixels()
{
    DrawingSurface &s = frameOnSurface();
    QCOMPARE(s.devicePixelRatioF(), qreal(kRatio));
    QCOMPARE(s.image().size(), QSize(1024, 748));
    QCOMPARE(s.image().devicePixelRatio(), qreal(kRatio));
    // The geometry stays in logical pixels, and so does the canvas font.
    const ScreenGeometry geometry = ScreenGeometry::forSurface(s.width(), s.height());
    QCOMPARE(geometry.largeur, 412);
    QCOMPARE(geometry.hauteur, 294);
    QCOMPARE(s.SurfaceCanvas().Font.Height(), -11);
}

void TestGraphScaled::gridAndTicksAreTwoDevicePixelsWide()
{
    const QImage &image = frameOnSurface().image();
    // Left of the first tick, only the grid lines are green: 2 device rows each.
    QCOMPARE(rowsOf(image, kRatio * 45, clGreen), devicePixels(kGridRows));
    for (int y : kGridRows) {
        const QList<int> span = columnsOf(image, kRatio * y, clGreen, 72, 960);
        QCOMPARE(span.first(), kRatio * 40);
        QCOMPARE(span.last(), kRatio * 472 - 1);  // LineTo's end, 472, stays unpainted
    }
    // Above the grid, only the ticks: 2 device columns each.
    QCOMPARE(columnsOf(image, kRatio * 20, clGreen), devicePixels(kTicksAt100));
    QCOMPARE(columnsOf(image, kRatio * 20 + 1, clGreen), devicePixels(kTicksAt100));
}

void TestGraphScaled::curvesAreTwiceAsWide_data()
{
    QTest::addColumn<bool>("thick");
    QTest::addColumn<int>("deviceRows");
    QTest::newRow("thin") << false << 2;
    QTest::newRow("thick") << true << 4;
}

void TestGraphScaled::curvesAreTwiceAsWide()
{
    QFETCH(bool, thick);
    QFETCH(int, deviceRows);
    ScreenOptions options;
    options.thickLine = thick;
    DrawingSurface &s = frameOnSurface(options);
    QVERIFY(drawScreenCurves(s, ScreenGeometry::forSurface(512, 374), storeWith(0.3, 0.7), 100, options));
    const QImage &image = s.presentedImage();
    const int x = kRatio * 100;
    const int y = 30 + 294 - 88;  // Round(294 * 0.3) = 88
    const QList<int> red = rowsOf(image, x, clRed);
    QCOMPARE(red.size(), deviceRows);
    QCOMPARE(red.last() - red.first(), deviceRows - 1);
    QVERIFY(red.contains(kRatio * y) && red.contains(kRatio * y + 1));
    QCOMPARE(rowsOf(image, x, clGray), devicePixels({30 + 294 - 206}));
}

// An image enlarged afterwards would be made of whole 2 x 2 blocks; text drawn
// at the device's resolution has glyph edges inside such blocks.
void TestGraphScaled::textIsDrawnAtDeviceResolution()
{
    DrawingSurface &s = frameOnSurface();
    const QImage &image = s.image();
    const QSize extent = s.SurfaceCanvas().TextExtent(QStringLiteral("générations"));
    const QRect cell(QPoint(kRatio * 422, kRatio * 339), extent * kRatio);
    int inked = 0, split = 0;
    for (int y = cell.top(); y < cell.bottom(); y += kRatio) {
        for (int x = cell.left(); x < cell.right(); x += kRatio) {
            int olive = 0;
            for (int dy = 0; dy < kRatio; ++dy)
                for (int dx = 0; dx < kRatio; ++dx)
                    olive += image.pixelColor(x + dx, y + dy) == clOlive;
            inked += olive > 0;
            split += olive > 0 && olive < kRatio * kRatio;
        }
    }
    QVERIFY2(inked > 50, qPrintable(QStringLiteral("%1 inked blocks").arg(inked)));
    QVERIFY2(split * 5 > inked, qPrintable(QStringLiteral("%1 of %2 inked blocks split").arg(split).arg(inked)));
    // The ink stays in the text's cell, as placed in logical pixels.
    QCOMPARE(countOf(image.copy(cell), clOlive), countOf(image.copy(cell.adjusted(-8, -8, 8, 8)), clOlive));
}

void TestGraphScaled::widgetShowsEveryDevicePixel()
{
    DrawingSurface &s = frameOnSurface();
    QVERIFY(drawScreenCurves(s, ScreenGeometry::forSurface(512, 374), storeWith(0.3, 0.7), 100, {}));
    const QImage shown = s.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), QSize(1024, 748));
    QCOMPARE(shown, s.presentedImage());
}

int main(int argc, char **argv)
{
    // The whole program as on a screen scaled to 200 %.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestGraphScaled test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_graph_scaled.moc"
