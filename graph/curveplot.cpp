#include "curveplot.h"

#include "canvas.h"
#include "curvestore.h"
#include "graphmapping.h"
#include "namedcolors.h"

namespace {

// Draws row r up to generation nbgen, or to the last generation its run computed.
void drawRow(Canvas &canvas, const GraphLayout &layout, const CurveStore &store, int r, int nbgen)
{
    const double *row = store.courbes[r];
    canvas.MoveTo(generationX(layout, 0, nbgen), frequencyY(layout, row[0]));
    for (int g = 1, last = store.lastDrawnColumn(r, nbgen); g <= last; ++g)
        canvas.LineTo(generationX(layout, g, nbgen), frequencyY(layout, row[g]));
}

} // namespace

void drawGraphCurves(Canvas &canvas, const GraphLayout &layout, const CurveStore &store, int nbgen,
                     const CurveStyle &style)
{
    // Columns 0..nbgen are read: nbgen must stay within the store.
    const bool plottable = plotsGenerations(nbgen);
    canvas.Pen.Style = psSolid;
    if (style.severalCurves) {
        canvas.Pen.Width = 1;
        canvas.Pen.Color = clGray;
        for (int r = 1; r <= CurveStore::kMemoryRows; ++r) {
            if (!store.holdsCurve(r) || store.raz || !plottable)
                continue;
            drawRow(canvas, layout, store, r, nbgen);
        }
    }

    canvas.Pen.Width = style.thickLine ? 2 : 1;
    canvas.Pen.Color = style.newestColor;
    if (plottable && !(style.newestHiddenDuringReset && store.raz))
        drawRow(canvas, layout, store, 0, nbgen);
}
