#pragma once

#include "namedcolors.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPoint>
#include <QSize>
#include <QString>

class QPaintDevice;

enum PenStyle { psSolid, psClear };
enum BrushStyle { bsSolid, bsClear };

struct CanvasPen {
    PenStyle Style = psSolid;
    int Width = 1;
    QColor Color = clBlack;
};

struct CanvasBrush {
    QColor Color = clWhite;
    BrushStyle Style = bsSolid;
};

// The canvas font: only its colour is settable; its size is fixed at 8 points.
class CanvasFont {
public:
    QColor Color = clBlack;
    // Size in points: always 8.
    int Size() const { return kPointSize; }
    // Height in device pixels, negative: -round(8 * dpi / 72) (-11 at 96 dpi, -67 at 600 dpi).
    int Height() const;

private:
    friend class Canvas;
    static constexpr int kPointSize = 8;
    explicit CanvasFont(const QPaintDevice *device) : device(device) {}
    const QPaintDevice *device;
};

// A GDI-like drawing canvas over QPainter on any paint device (image, printer).
// Painting begins on the first drawing call and lasts until Release; the pen,
// brush and font settings outlive Release. Width-1 lines on raster devices are
// exact pixels, without antialiasing. Coordinates are logical pixels: on an
// image with a device pixel ratio, a pixel covers ratio x ratio device pixels
// and text is drawn at the device's resolution.
class Canvas {
public:
    explicit Canvas(QPaintDevice *device);
    ~Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    CanvasPen Pen;
    CanvasBrush Brush;
    CanvasFont Font;

    // Fills [left, right) x [top, bottom) with the brush; right and bottom edges excluded.
    void FillRect(int left, int top, int right, int bottom);
    // Makes (x, y) the current point.
    void MoveTo(int x, int y);
    // Draws from the current point to (x, y), leaving (x, y) unpainted with a
    // width-1 pen; (x, y) becomes current.
    void LineTo(int x, int y);
    // Writes text with its top-left corner at (x, y) in the font colour; with a
    // solid brush its cell (TextExtent) is first filled with the brush colour.
    void TextOut(int x, int y, const QString &text);
    // Size of the cell TextOut fills for text.
    QSize TextExtent(const QString &text) const;
    QPoint PenPos() const { return penPos; }

    // Begins painting if not yet begun; false when the device refuses.
    bool Begin();
    // Ends painting (a printer sends the document); false when ending failed.
    bool Release();
    bool IsPainting() const { return painter.isActive(); }
    QPaintDevice *device() const { return paintDevice; }

private:
    QFont deviceFont() const;
    // The device's size in logical pixels.
    QSize logicalSize() const;
    void rasterThinLine(QPoint from, QPoint to);
    void clippedLine(QPoint from, QPoint to);

    QPaintDevice *paintDevice;
    QPainter painter;
    QPoint penPos;
};
