#pragma once

#include "canvas.h"

#include <QImage>
#include <QWidget>

#include <memory>

// The screen graph's drawing surface: an off-screen image the size of the
// widget, drawn through one long-lived canvas and shown when flipped. The
// canvas works in the widget's logical pixels; the image holds the screen's
// device pixels (its device pixel ratio is the screen's).
class DrawingSurface : public QWidget {
    Q_OBJECT
public:
    explicit DrawingSurface(QWidget *parent = nullptr);
    ~DrawingSurface() override;

    // True when there is a surface to draw on (false at zero size).
    bool CanDraw() const;
    // The surface's canvas: made on first use, then always the same object,
    // so pen, brush and font keep their settings between runs.
    Canvas &SurfaceCanvas();
    // Presents the surface: it becomes the frame the widget shows. Releases
    // the canvas first if the caller has not. Does nothing unless CanDraw.
    void Flip();

    // The off-screen surface as drawn so far, in device pixels.
    const QImage &image() const { return surface; }
    // The last presented frame (null before the first Flip).
    const QImage &presentedImage() const { return presented; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // A keyboard focus frame is drawn over the presented graph.
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void matchSurfaceToWidget();

    QImage surface;
    QImage presented;
    std::unique_ptr<Canvas> canvas;
};
