/*
 * Turns a drawing into the bytes of a PNG, SVG or PDF file. encodeDrawing does the work for any
 * Drawing: PNG saves the picture its image function returns, while SVG and PDF pass a vector
 * device to drawVector. encodeFigure and paintedDrawing supply those two functions, one from a
 * FigureInput and the other from a paint callback.
 */
#include "figurefile.h"

#include "canvas.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

namespace {

// Logical pixels per inch of the vector figures, as of the image's layout.
constexpr int kVectorDpi = 96;

// Draws the figure on a vector device of figureSize logical pixels; false when painting failed.
bool drawVectorFigure(QPaintDevice &device, QSize figureSize, const FigureInput &input)
{
    Canvas canvas(&device);
    // Canvas calls skip their work silently when the device refuses to paint, so this is tested
    // first. drawFigure leaves the canvas painting, so Release is what finishes the output and
    // reports failure.
    if (!canvas.Begin())
        return false;
    drawFigure(canvas, figureSize, input);
    return canvas.Release();
}

} // namespace

std::optional<FigureFormat> figureFormatOfName(const QString &fileName)
{
    // Only the part after the last dot counts: "run.v2.PNG" gives "png". A name without an
    // extension matches no format.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (FigureFormat format : {FigureFormat::Png, FigureFormat::Svg, FigureFormat::Pdf})
        if (suffix == figureExtension(format))
            return format;
    return std::nullopt;
}

QString figureExtension(FigureFormat format)
{
    switch (format) {
    case FigureFormat::Png: return QStringLiteral("png");
    case FigureFormat::Svg: return QStringLiteral("svg");
    case FigureFormat::Pdf: return QStringLiteral("pdf");
    }
    return QString();
}

QByteArray encodeDrawing(const Drawing &drawing, FigureFormat format, const QString &title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    switch (format) {
    case FigureFormat::Png:
        drawn = drawing.image().save(&buffer, "PNG");
        break;
    case FigureFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(drawing.size);
        svg.setViewBox(QRect(QPoint(0, 0), drawing.size));
        svg.setResolution(kVectorDpi);
        svg.setTitle(title);
        svg.setDescription(drawing.description);
        drawn = drawing.drawVector(svg, drawing.size);
        break;
    }
    case FigureFormat::Pdf: {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Bralune"));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
        pdf.setResolution(kVectorDpi);
        // The page, not drawing.size, sets the size here. Layout and resolution must be set first
        // because width() and height() depend on them: A4 landscape less 10 mm margins is about
        // 1047 x 718 pixels at 96 dpi.
        drawn = drawing.drawVector(pdf, QSize(pdf.width(), pdf.height()));
        break;
    }
    }
    // A failed drawing may already have written part of a file, so those bytes are dropped.
    return drawn ? bytes : QByteArray();
}

Drawing paintedDrawing(QSize size, const QString &description, std::function<void(QPainter &, QSize)> paint)
{
    // Both lambdas copy what they capture, since the returned Drawing outlives this call's
    // parameters.
    const auto image = [size, paint] {
        constexpr int scale = 2;
        QImage image(size * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::white);
        QPainter painter(&image);
        paint(painter, size);
        return image;
    };
    const auto drawVector = [paint](QPaintDevice &device, QSize deviceSize) {
        QPainter painter;
        if (!painter.begin(&device))
            return false;
        paint(painter, deviceSize);
        return painter.end();
    };
    return {size, description, image, drawVector};
}

QByteArray encodeFigure(const FigureInput &input, FigureFormat format, const QString &title)
{
    return encodeDrawing({kFigureSize, input.caption, [&] { return figureImage(input); },
                          [&](QPaintDevice &device, QSize size) { return drawVectorFigure(device, size, input); }},
                         format, title);
}
