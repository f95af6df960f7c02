/*
 * Draws the frequencies of three genotypes and their Hardy–Weinberg counterparts as polylines on a
 * Canvas, with a legend to match. Both drawing functions first ask drawsGenotypes, then scale
 * pens, dashes and markers by the one unit that dashUnit gives for the layout. points turns
 * frequencies into pixels with generationX and frequencyY, the mapping the frame's ticks use too,
 * so curves and ticks line up. The genotype index picks the member, colour, width, dashes and
 * marker alike, so those tables must keep the same order.
 */
#include "genotypeplot.h"

#include "canvas.h"
#include "graphmapping.h"
#include "namedcolors.h"
#include "theoryplot.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::array<double Genotypes::*, 3> kMember = {&Genotypes::f11, &Genotypes::f12, &Genotypes::f22};

// The marker of genotype i centred on (x, y): +, × or a square.
void marker(Canvas &canvas, size_t i, int x, int y, int r)
{
    const auto line = [&](int x0, int y0, int x1, int y1) {
        canvas.MoveTo(x0, y0);
        canvas.LineTo(x1, y1);
    };
    if (i == 0) {
        // The far ends of the + and × run to r + 1, while the square's sides chain, so that each
        // of its corners is the start of one side.
        line(x - r, y, x + r + 1, y);
        line(x, y - r, x, y + r + 1);
    } else if (i == 1) {
        line(x - r, y - r, x + r + 1, y + r + 1);
        line(x - r, y + r, x + r + 1, y - r - 1);
    } else {
        line(x - r, y - r, x + r, y - r);
        line(x + r, y - r, x + r, y + r);
        line(x + r, y + r, x - r, y + r);
        line(x - r, y + r, x - r, y - r);
    }
}

std::vector<QPoint> points(const GraphLayout &layout, const std::vector<Genotypes> &series, size_t i, int last,
                           int nbgen)
{
    // Needs `last` below series.size() and nbgen at least 1, since generationX divides by it; a
    // `last` of -1 gives no points.
    std::vector<QPoint> result;
    for (int g = 0; g <= last; ++g)
        result.emplace_back(generationX(layout, g, nbgen), frequencyY(layout, series[size_t(g)].*kMember[i]));
    return result;
}

// Genotype i's pen width in units: 4, 3, 2 from A//A to a//a, every one
// wider than an allele's curve (2 pixels at most).
int widthOf(size_t i, int unit)
{
    return int(4 - i) * unit;
}

// Genotype i's Hardy–Weinberg dashes: long, medium, short (on, off).
constexpr std::array<std::array<int, 2>, 3> kDashes = {{{8, 4}, {5, 3}, {2, 3}}};

// Genotype i's line between `from` and `to`: solid with its marker in the
// middle when observed, else its dashes.
void drawSample(Canvas &canvas, size_t i, QPoint from, QPoint to, bool observed, int unit)
{
    canvas.Pen.Color = kGenotypeColors[i];
    canvas.Pen.Width = widthOf(i, unit);
    if (observed) {
        canvas.MoveTo(from.x(), from.y());
        canvas.LineTo(to.x(), to.y());
        // The marker gets the thin pen so that its shape stays legible on the wide line. It takes
        // its y from `from` alone, so an observed sample has to be horizontal.
        canvas.Pen.Width = unit;
        marker(canvas, i, (from.x() + to.x()) / 2, from.y(), 4 * unit);
    } else {
        dashedPolyline(canvas, {from, to}, unit, kDashes[i][0], kDashes[i][1]);
    }
}

} // namespace

bool drawsGenotypes(const GenotypeLayer &layer, int nbgen)
{
    return !layer.empty() && plotsGenerations(nbgen);
}

void drawGenotypeLayer(Canvas &canvas, const GraphLayout &layout, const GenotypeLayer &layer, int nbgen)
{
    // Also keeps nbgen at 1 or more for the division in generationX.
    if (!drawsGenotypes(layer, nbgen))
        return;
    canvas.Pen.Style = psSolid;
    const int unit = dashUnit(layout);
    const std::vector<Genotypes> &hw = layer.series.hardyWeinberg, &observed = layer.series.observed;
    for (size_t i = 0; i < 3; ++i) {
        canvas.Pen.Color = kGenotypeColors[i];
        canvas.Pen.Width = widthOf(i, unit);
        // The size becomes an int before 1 is taken off, so an empty series gives -1 instead of
        // wrapping round. With 51 entries the line stops at generation 50 when nbgen is 100, and
        // at 20 when nbgen is 20.
        const int lastHw = std::min<int>(nbgen, int(hw.size()) - 1);
        if (lastHw >= 0)
            dashedPolyline(canvas, points(layout, hw, i, lastHw, nbgen), unit, kDashes[i][0], kDashes[i][1]);
        const int last = std::min<int>(nbgen, int(observed.size()) - 1);
        // Without observed values the dashes stand alone; past this test line[0] exists.
        if (last < 0)
            continue;
        const std::vector<QPoint> line = points(layout, observed, i, last, nbgen);
        canvas.MoveTo(line[0].x(), line[0].y());
        for (size_t k = 1; k < line.size(); ++k)
            canvas.LineTo(line[k].x(), line[k].y());
        canvas.Pen.Width = unit;
        // The frame's own tick step, so markers sit on its vertical lines: with nbgen 50 and a
        // full series, at 0, 5, 10 up to 50.
        for (int g = 0; g <= last; g += tickStep(nbgen))
            marker(canvas, i, line[size_t(g)].x(), line[size_t(g)].y(), 4 * unit);
    }
}

void drawGenotypeLegend(Canvas &canvas, const GraphLayout &layout, const GenotypeLayer &layer, int nbgen,
                        const CurveStyle &style)
{
    if (!drawsGenotypes(layer, nbgen))
        return;
    canvas.Pen.Style = psSolid;
    const int unit = dashUnit(layout);
    const QString allele = QStringLiteral("allèle ") + layer.allele;
    const QString hw = QStringLiteral("tirets : p², 2pq, q² (Hardy–Weinberg)");
    const bool observed = !layer.series.observed.empty();
    // The allele's row, then the genotypes', then what the dashes are.
    std::vector<QString> labels = {allele, layer.names[0], layer.names[1], layer.names[2]};
    // This row explains dashes next to solid lines. With nothing observed, the genotype rows show
    // their dashes themselves and it is left out.
    if (observed)
        labels.push_back(hw);
    const int sample = 24 * unit, pad = 4 * unit;
    int textWidth = 0;
    for (const QString &label : labels)
        textWidth = std::max(textWidth, canvas.TextExtent(label).width());
    // At least 8 units, the full height of a marker of radius 4 units, plus 2 units between rows.
    const int lineHeight = std::max(canvas.TextExtent(hw).height(), 8 * unit) + 2 * unit;
    // With a unit of 1 and a widest text of 200, the width is 4 + 24 + 4 + 200 + 4 = 236.
    const int width = pad + sample + pad + textWidth + pad, height = int(labels.size()) * lineHeight + 2 * pad;
    const int left = layout.left + layout.width - width - 2 * unit, top = layout.top + 2 * unit;
    // Put back at the end; pen and font keep the settings of the last rows.
    const CanvasBrush brush = canvas.Brush;
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = layout.background.value_or(clWhite);
    canvas.FillRect(left, top, left + width, top + height);
    const QColor ink = layout.background && *layout.background == clBlack ? clWhite : clBlack;
    for (size_t row = 0; row < labels.size(); ++row) {
        const int y = top + pad + int(row) * lineHeight + lineHeight / 2;
        const QPoint from(left + pad, y), to(left + pad + sample, y);
        // Row 4 exists only when something was observed; rows 1 to 3 are genotypes 0 to 2, hence
        // row - 1 below.
        const bool hwRow = row == 4;
        if (row == 0) {
            canvas.Pen.Color = style.newestColor;
            canvas.Pen.Width = style.thickLine ? 2 : 1;
            canvas.MoveTo(from.x(), y);
            canvas.LineTo(to.x(), y);
        } else if (!hwRow) {
            drawSample(canvas, row - 1, from, to, observed, unit);
        }
        canvas.Font.Color = row == 0 || hwRow ? ink : kGenotypeColors[row - 1];
        const int x = hwRow ? left + pad : left + 2 * pad + sample;
        canvas.TextOut(x, y - canvas.TextExtent(labels[row]).height() / 2, labels[row]);
    }
    canvas.Brush = brush;
}
