#include "canvas.h"

#include <QFontMetrics>
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// a / n rounded to the nearest integer, halves away from zero (n > 0).
qint64 roundedQuotient(qint64 a, qint64 n)
{
    return a >= 0 ? (2 * a + n) / (2 * n) : -((-2 * a + n) / (2 * n));
}

// Liang-Barsky: cuts line down to its part inside rect; false when none is.
bool clipLine(QLineF &line, const QRectF &rect)
{
    const double x0 = line.x1(), y0 = line.y1();
    const double dx = line.dx(), dy = line.dy();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - rect.left(), rect.right() - x0, y0 - rect.top(), rect.bottom() - y0};
    double t0 = 0.0, t1 = 1.0;
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
    }
    line = QLineF(x0 + t0 * dx, y0 + t0 * dy, x0 + t1 * dx, y0 + t1 * dy);
    return true;
}

} // namespace

int CanvasFont::Height() const
{
    const int dpi = device ? device->logicalDpiY() : 96;
    return -((kPointSize * dpi + 36) / 72);
}

Canvas::Canvas(QPaintDevice *device) : Font(device), paintDevice(device) {}

Canvas::~Canvas()
{
    Release();
}

bool Canvas::Begin()
{
    if (painter.isActive())
        return true;
    // A null image has no engine; asking QPainter would only print a warning.
    if (!paintDevice || !paintDevice->paintEngine())
        return false;
    if (!painter.begin(paintDevice))
        return false;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    return true;
}

bool Canvas::Release()
{
    if (!painter.isActive())
        return true;
    return painter.end();
}

QFont Canvas::deviceFont() const
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::abs(Font.Height()));
    // Bitmap-like text, as on the original canvas, and exact for pixel tests.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void Canvas::FillRect(int left, int top, int right, int bottom)
{
    if (Brush.Style != bsSolid || right <= left || bottom <= top || !Begin())
        return;
    painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), Brush.Color);
}

void Canvas::MoveTo(int x, int y)
{
    penPos = QPoint(x, y);
}

void Canvas::LineTo(int x, int y)
{
    const QPoint from = penPos;
    const QPoint to(x, y);
    penPos = to;
    if (Pen.Style != psSolid || Pen.Width < 1 || !Begin())
        return;
    if (Pen.Width == 1 && painter.paintEngine()->type() == QPaintEngine::Raster)
        rasterThinLine(from, to);
    else
        clippedLine(from, to);
}

// Pixels of the line from `from` (painted) to `to` (not painted), one per step
// along the major axis, computed only over the visible part of the device, so
// lines to far-off points cost no more than the device's width or height.
void Canvas::rasterThinLine(QPoint from, QPoint to)
{
    const qint64 dx = qint64(to.x()) - from.x();
    const qint64 dy = qint64(to.y()) - from.y();
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const qint64 steps = xMajor ? std::abs(dx) : std::abs(dy);
    if (steps == 0)
        return;
    const qint64 major0 = xMajor ? from.x() : from.y();
    const qint64 minor0 = xMajor ? from.y() : from.x();
    const qint64 minorDelta = xMajor ? dy : dx;
    const QSize area = logicalSize();
    const qint64 majorLimit = xMajor ? area.width() : area.height();
    const qint64 minorLimit = xMajor ? area.height() : area.width();
    const bool forward = (xMajor ? dx : dy) > 0;

    // Steps i in [0, steps - 1] whose major coordinate lies on the device.
    qint64 first, last;
    if (forward) {
        first = std::max<qint64>(0, -major0);
        last = std::min<qint64>(steps - 1, majorLimit - 1 - major0);
    } else {
        first = std::max<qint64>(0, major0 - (majorLimit - 1));
        last = std::min<qint64>(steps - 1, major0);
    }
    // Each pixel is a 1 x 1 square in logical pixels: on a scaled device it
    // covers all the device pixels of that logical pixel.
    QList<QRect> pixels;
    for (qint64 i = first; i <= last; ++i) {
        const qint64 major = forward ? major0 + i : major0 - i;
        const qint64 minor = minor0 + roundedQuotient(i * minorDelta, steps);
        if (minor < 0 || minor >= minorLimit)
            continue;
        pixels << (xMajor ? QRect(int(major), int(minor), 1, 1) : QRect(int(minor), int(major), 1, 1));
    }
    if (pixels.isEmpty())
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Pen.Color);
    painter.drawRects(pixels);
}

// Wide lines and lines on vector devices (printers): drawn by Qt, cut to the
// device first so that far-off points never reach the engine.
void Canvas::clippedLine(QPoint from, QPoint to)
{
    const double margin = Pen.Width + 2.0;
    const QSize size = logicalSize();
    const QRectF area(-margin, -margin, size.width() + 2 * margin, size.height() + 2 * margin);
    QLineF line(from, to);
    if (!clipLine(line, area))
        return;
    // Wide pens have round ends and joins, as the original ones did.
    const Qt::PenCapStyle cap = Pen.Width > 1 ? Qt::RoundCap : Qt::FlatCap;
    painter.setPen(QPen(Pen.Color, Pen.Width, Qt::SolidLine, cap, Qt::RoundJoin));
    painter.drawLine(line);
}

QSize Canvas::logicalSize() const
{
    const qreal ratio = paintDevice->devicePixelRatio();
    return QSize(int(std::ceil(paintDevice->width() / ratio)), int(std::ceil(paintDevice->height() / ratio)));
}

void Canvas::TextOut(int x, int y, const QString &text)
{
    if (!Begin())
        return;
    painter.setFont(deviceFont());
    const QFontMetrics metrics = painter.fontMetrics();
    if (Brush.Style == bsSolid)
        painter.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), Brush.Color);
    painter.setPen(QPen(Font.Color));
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

QSize Canvas::TextExtent(const QString &text) const
{
    const QFontMetrics metrics(deviceFont(), paintDevice);
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}
