/*
 * Composes a figure for export: a graph with a band of text under it. drawFigure derives one
 * layout from the figure's size and the canvas font, and draws the frame, layers and curves with
 * it. An empty caption means there is no run, which leaves only the frame and a fixed message. The
 * caption and tally are then wrapped to the band's width, with the legend beneath them.
 * figureImage runs the same drawing on an image it prepares at 96 dpi.
 */
#include "figure.h"

#include "canvas.h"
#include "curveplot.h"
#include "curvestore.h"
#include "graphframe.h"
#include "namedcolors.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr int kPadding = 10;
constexpr int kCaptionLines = 3;
constexpr int kLegendSample = 30;  // length of a legend's line sample
const QString kNoRun = QStringLiteral("Aucune courbe à montrer : lancez une simulation.");
const QString kEllipsis = QStringLiteral("…");

// Words of text on lines no wider than width, a word too long for a line cut
// where it must; at most maxLines, the last one ending with an ellipsis when
// text is left over.
QStringList wrapped(const Canvas &canvas, const QString &text, int width, int maxLines)
{
    auto fits = [&](const QString &line) { return canvas.TextExtent(line).width() <= width; };
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fits(longer)) {
            line = longer;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line.clear();
        // A word that does not fit starts on a new line and is added one character at a time. The
        // test for an empty line lets each line take at least one character, so the loop advances
        // even when width is narrower than a glyph. The word's tail stays in line, where the next
        // word can join it.
        for (const QChar c : word) {
            if (!line.isEmpty() && !fits(line + c)) {
                lines << line;
                line.clear();
            }
            line += c;
        }
    }
    if (!line.isEmpty())
        lines << line;
    if (lines.size() > maxLines) {
        // maxLines must be at least 1, since last() needs a line. Characters are dropped until the
        // ellipsis fits; if none is left, the line is the ellipsis alone.
        lines = lines.mid(0, maxLines);
        QString &last = lines.last();
        while (!last.isEmpty() && !fits(last + kEllipsis))
            last.chop(1);
        last += kEllipsis;
    }
    return lines;
}

// One legend entry at (x, y): a line sample, then its label. Returns the x after it.
int drawLegendEntry(Canvas &canvas, int x, int y, int lineHeight, QColor colour, int width, const QString &label)
{
    canvas.Pen.Color = colour;
    canvas.Pen.Width = width;
    canvas.MoveTo(x, y + lineHeight / 2);
    canvas.LineTo(x + kLegendSample, y + lineHeight / 2);
    canvas.TextOut(x + kLegendSample + 6, y, label);
    // For a label 100 pixels wide at x = 10, the next entry starts at 10 + 30 + 6 + 100 + 30 =
    // 176.
    return x + kLegendSample + 6 + canvas.TextExtent(label).width() + 3 * kPadding;
}

} // namespace

QSize figureGraphSize(QSize figureSize)
{
    // 800 x 600 leaves 800 x 500 for the graph; a figure shorter than the text band gets height 0,
    // not a negative one.
    return QSize(figureSize.width(), std::max(0, figureSize.height() - kFigureTextHeight));
}

GraphLayout figureGraphLayout(const Canvas &canvas, QSize figureSize, const ScreenOptions &options)
{
    const QSize graph = figureGraphSize(figureSize);
    return screenLayout(ScreenGeometry::forSurface(graph.width(), graph.height()), graph, canvas.Font.Size(),
                        canvas.Font.Height(), options);
}

void drawFigure(Canvas &canvas, QSize figureSize, const FigureInput &input)
{
    const GraphLayout layout = figureGraphLayout(canvas, figureSize, input.options);
    const CurveStyle style = screenCurveStyle(input.options);
    const bool showsRun = !input.caption.isEmpty();
    drawGraphFrame(canvas, layout, input.nbgen, input.nomall1, showsRun && drawsGenotypes(input.genotypes, input.nbgen));
    if (showsRun) {
        drawTheoryLayer(canvas, layout, input.theory, input.nbgen);
        drawGenotypeLayer(canvas, layout, input.genotypes, input.nbgen);
        drawGraphCurves(canvas, layout, input.store, input.nbgen, style);
        drawGenotypeLegend(canvas, layout, input.genotypes, input.nbgen, style);
    }

    // Caption and legend, on the graph's background under it.
    const int top = figureGraphSize(figureSize).height();
    canvas.Brush.Color = *layout.background;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(0, top, figureSize.width(), figureSize.height());
    canvas.Brush.Style = bsClear;
    canvas.Font.Color = input.options.whiteBackground ? clBlack : clWhite;
    const int lineHeight = canvas.TextExtent(QStringLiteral("Ég")).height() + 2;
    int y = top + kPadding;
    const QString caption = showsRun ? input.caption : kNoRun;
    const bool withTally = showsRun && !input.tally.isEmpty();
    const int width = figureSize.width() - 2 * kPadding;
    // With a tally the text may take four lines, two for each; without one the caption may take
    // three.
    QStringList lines = wrapped(canvas, caption, width, withTally ? kCaptionLines - 1 : kCaptionLines);
    if (withTally)
        lines += wrapped(canvas, input.tally, width, 2);
    for (const QString &line : std::as_const(lines)) {
        canvas.TextOut(kPadding, y, line);
        y += lineHeight;
    }
    if (!showsRun)
        return;
    y += lineHeight / 2;
    // drawLegendEntry sets only colour and width, and LineTo paints nothing with a clear pen.
    canvas.Pen.Style = psSolid;
    int x = drawLegendEntry(canvas, kPadding, y, lineHeight, style.newestColor, style.thickLine ? 2 : 1,
                            input.newestLabel);
    // x moves on only when this entry is drawn, so without it the theory entry takes its place.
    if (style.severalCurves && input.store.earlierCurves() > 0)
        x = drawLegendEntry(canvas, x, y, lineHeight, clGray, 1, input.earlierLabel);
    if (!input.theory.empty())
        drawLegendEntry(canvas, x, y, lineHeight, kTheoryColor, 1, QStringLiteral("théorie"));
}

QImage figureImage(const FigureInput &input, QSize figureSize, int scale)
{
    QImage image(figureSize * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    // Laid out at 96 dpi, whatever the screen's resolution, so that the canvas
    // font has the same size in every figure.
    image.setDotsPerMeterX(qRound(96 / 0.0254));
    image.setDotsPerMeterY(qRound(96 / 0.0254));
    image.fill(Qt::white);
    {
        // Leaving this block destroys the canvas, which ends the painting before the image's
        // resolution is changed.
        Canvas canvas(&image);
        drawFigure(canvas, figureSize, input);
    }
    // Stored at the pixels' own resolution.
    const int dotsPerMeter = qRound(96 * scale / 0.0254);
    // Setting this before drawing would enlarge the text: at scale 2 the device would report 192
    // dpi and Font.Height() would give -21 instead of -11.
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}
