#pragma once

// Pixel probes shared by the graph tests: lines found by colour, and texts
// compared with a reference rendering of the same canvas font.

#include "canvas.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace graphprobe {

// Generations 0, step, 2 step ... up to last: where the ticks should stand.
inline QList<int> generationsEvery(int step, int last)
{
    QList<int> generations;
    for (int g = 0; g <= last; g += step)
        generations << g;
    return generations;
}

inline QImage blankImage(QSize size, int dpi, QColor paper)
{
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(paper);
    return image;
}

// Rows of column x whose pixel is exactly colour.
inline QList<int> rowsOf(const QImage &image, int x, QColor colour, int fromY = 0, int toY = -1)
{
    QList<int> rows;
    const int last = toY < 0 ? image.height() - 1 : toY;
    for (int y = fromY; y <= last; ++y)
        if (image.pixelColor(x, y) == colour)
            rows << y;
    return rows;
}

// Columns of row y whose pixel is exactly colour.
inline QList<int> columnsOf(const QImage &image, int y, QColor colour, int fromX = 0, int toX = -1)
{
    QList<int> columns;
    const int last = toX < 0 ? image.width() - 1 : toX;
    for (int x = fromX; x <= last; ++x)
        if (image.pixelColor(x, y) == colour)
            columns << x;
    return columns;
}

// Pixels of an RGB32 image that are exactly colour.
inline int countOf(const QImage &image, QColor colour)
{
    const QRgb wanted = colour.rgb();
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            n += (line[x] | 0xff000000u) == wanted;
    }
    return n;
}

// A text as the canvas writes it, drawn at (pad, pad) of a small image.
struct TextSample {
    QImage image;
    QRect cell;  // the TextOut cell, in image coordinates
    QColor ink;
    int pad = 0;
};

// Renders text like Canvas::TextOut on a device of the same resolution as
// like, with its cell filled when cellColour is given.
inline TextSample sampleText(const QImage &like, const QString &text, QColor ink,
                             std::optional<QColor> cellColour, QColor paper)
{
    TextSample sample;
    sample.ink = ink;
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(like.dotsPerMeterX());
    probe.setDotsPerMeterY(like.dotsPerMeterY());
    Canvas measure(&probe);
    const QSize extent = measure.TextExtent(text);
    sample.pad = extent.height();
    sample.image = QImage(extent + QSize(2 * sample.pad, 2 * sample.pad), QImage::Format_RGB32);
    sample.image.setDotsPerMeterX(like.dotsPerMeterX());
    sample.image.setDotsPerMeterY(like.dotsPerMeterY());
    sample.image.fill(paper);
    Canvas canvas(&sample.image);
    canvas.Font.Color = ink;
    canvas.Brush.Style = cellColour ? bsSolid : bsClear;
    if (cellColour)
        canvas.Brush.Color = *cellColour;
    canvas.TextOut(sample.pad, sample.pad, text);
    canvas.Release();
    sample.cell = QRect(QPoint(sample.pad, sample.pad), extent);
    return sample;
}

// Empty when image shows sample with its top-left at `at`: the cell equal to
// the sample's pixel for pixel (rows in ignoredRows aside) and any ink outside
// the cell in the ink colour; pixels on ignoredRows and ignoredColumns (lines
// crossing the text) aside. Otherwise says where it differs.
inline QString textMismatch(const QImage &image, QPoint at, const TextSample &sample,
                            const QList<int> &ignoredRows = {}, const QList<int> &ignoredColumns = {})
{
    int ink = 0;
    for (int y = 0; y < sample.image.height(); ++y) {
        for (int x = 0; x < sample.image.width(); ++x) {
            const QColor expected = sample.image.pixelColor(x, y);
            const bool inCell = sample.cell.contains(x, y);
            const bool inked = expected == sample.ink;
            ink += inked;
            if (!inCell && !inked)
                continue;
            const QPoint p = at + QPoint(x, y) - sample.cell.topLeft();
            if (!image.rect().contains(p) || ignoredRows.contains(p.y()) || ignoredColumns.contains(p.x()))
                continue;
            if (image.pixelColor(p) != expected)
                return QStringLiteral("pixel (%1, %2) is %3, expected %4")
                    .arg(p.x()).arg(p.y()).arg(image.pixelColor(p).name(), expected.name());
        }
    }
    if (ink == 0)
        return QStringLiteral("sample has no ink");
    return QString();
}

} // namespace graphprobe
