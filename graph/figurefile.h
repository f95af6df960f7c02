#pragma once

#include "figure.h"

#include <QByteArray>
#include <QPainter>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

// The file formats a figure is saved in.
enum class FigureFormat { Png, Svg, Pdf };

// The format a file name's extension names (any case), if any.
std::optional<FigureFormat> figureFormatOfName(const QString &fileName);
// The extension of a format, without the dot: "png", "svg", "pdf".
QString figureExtension(FigureFormat format);

// The figure as the whole content of a file: PNG of kFigureSize at
// kFigureScale, SVG of kFigureSize, or a PDF of one A4 landscape page the
// figure fills. title names the document in SVG and PDF. Empty when it could
// not be made.
QByteArray encodeFigure(const FigureInput &input, FigureFormat format, const QString &title);

// A drawing that can go to a file: its image for PNG, and how to draw it on a
// vector device of a given logical size (false when painting failed).
struct Drawing {
    QSize size;           // logical pixels of the SVG
    QString description;  // the SVG's description; may be empty
    std::function<QImage()> image;
    std::function<bool(QPaintDevice &device, QSize size)> drawVector;
};
// The drawing as the whole content of a file: PNG of its image, SVG of its
// size, or a PDF of one A4 landscape page it fills. Empty when it could not be made.
QByteArray encodeDrawing(const Drawing &drawing, FigureFormat format, const QString &title);

// A drawing that `paint` makes on a painter of a given logical size: its
// image at `size` on white, twice the pixels, and the same on vector devices.
Drawing paintedDrawing(QSize size, const QString &description, std::function<void(QPainter &, QSize)> paint);
