#include "drawingsurface.h"

#include "focusring.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace {
constexpr double kInchesPerMeter = 0.0254;
}

DrawingSurface::DrawingSurface(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

DrawingSurface::~DrawingSurface() = default;

bool DrawingSurface::CanDraw() const
{
    return !size().isEmpty();
}

Canvas &DrawingSurface::SurfaceCanvas()
{
    matchSurfaceToWidget();
    if (!canvas)
        canvas = std::make_unique<Canvas>(&surface);
    return *canvas;
}

void DrawingSurface::Flip()
{
    if (!CanDraw())
        return;
    matchSurfaceToWidget();
    if (canvas)
        canvas->Release();
    presented = surface.copy();
    update();
}

void DrawingSurface::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Button));
    if (!presented.isNull())
        painter.drawImage(0, 0, presented);
    // Over the graph, not in it: a saved or printed graph never shows it.
    paintFocusRing(painter, *this, rect());
}

void DrawingSurface::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void DrawingSurface::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void DrawingSurface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    matchSurfaceToWidget();
}

// The surface follows the widget's size and its screen's device pixel ratio;
// a hidden widget gets no resize event until shown, so this also runs before
// each use of the surface.
void DrawingSurface::matchSurfaceToWidget()
{
    const qreal ratio = devicePixelRatioF();
    const QSize deviceSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    if (surface.size() == deviceSize && surface.devicePixelRatio() == ratio)
        return;
    if (canvas)
        canvas->Release();
    if (size().isEmpty()) {
        surface = QImage();
        return;
    }
    // Drawn in logical pixels, stored at the screen's resolution: crisp on scaled screens.
    surface = QImage(deviceSize, QImage::Format_RGB32);
    surface.setDevicePixelRatio(ratio);
    // The canvas font follows the screen's pixels per inch.
    surface.setDotsPerMeterX(qRound(logicalDpiX() / kInchesPerMeter));
    surface.setDotsPerMeterY(qRound(logicalDpiY() / kInchesPerMeter));
    surface.fill(palette().color(QPalette::Button));
}
