/*
 * Derives the plot's geometry from the printable area and the font height, then paints the graph
 * on the page with the same layer functions as the screen. printGraph measures the device, begins
 * painting, asks for the allele name and passes a completed copy of the input to drawPrintedPage.
 * That function computes the layout once and gives it to each layer, so frame, curves and legend
 * share the same axes.
 */
#include "printedgraph.h"

#include "canvas.h"
#include "curveplot.h"
#include "graphframe.h"
#include "namedcolors.h"
#include "theoryplot.h"

#include <QPageLayout>
#include <QPagedPaintDevice>

#include <cstdlib>

GraphLayout pageLayout(QSize printableArea, int absFontHeight, int echelley)
{
    const int pw = printableArea.width();
    const int ph = printableArea.height();
    const int mx = pw / 20;
    const int my = ph / 20;
    const int h = absFontHeight;

    GraphLayout layout;
    layout.left = mx;
    layout.top = my;
    // The plot starts one margin in and gives up four, which leaves three on the right and below:
    // a width of 1000 gives mx = 50 and a plot from 50 to 850.
    layout.width = pw - 4 * mx;
    layout.height = ph - 4 * my;
    layout.echelley = echelley;
    const int base = layout.top + layout.height;
    layout.percentLabelX = mx - 30 - h;
    layout.hundredLabelX = mx - 30 - 2 * h;
    layout.percentLabelDy = 0;
    layout.tickNumberDx = -(h / 2);
    layout.tickNumberY = base + 15;
    layout.generationsCaption = QPoint(mx + layout.width - 40, base + 15 + (3 * h) / 2);
    layout.alleleCaption = QPoint(10, my - (3 * h) / 2);
    return layout;
}

void drawPrintedPage(Canvas &canvas, QSize printableArea, const PrintedGraphInput &input)
{
    const GraphLayout layout = pageLayout(printableArea, std::abs(canvas.Font.Height()), input.echelley);
    drawGraphFrame(canvas, layout, input.nbgen, input.nomall1, drawsGenotypes(input.genotypes, input.nbgen));
    CurveStyle style;
    style.severalCurves = input.severalCurves;
    style.thickLine = input.thickLine;
    style.newestColor = clRed;
    style.newestHiddenDuringReset = false;
    drawTheoryLayer(canvas, layout, input.theory, input.nbgen);
    drawGenotypeLayer(canvas, layout, input.genotypes, input.nbgen);
    drawGraphCurves(canvas, layout, input.store, input.nbgen, style);
    drawGenotypeLegend(canvas, layout, input.genotypes, input.nbgen, style);
}

bool printGraph(QPagedPaintDevice &device, const PrintedGraphInput &input,
                const std::function<QString()> &alleleName)
{
    const QSize printableArea = device.pageLayout().paintRectPixels(device.logicalDpiX()).size();
    Canvas canvas(&device);
    if (!canvas.Begin())
        return false;
    // A copy, since the input is const and only the caption's name may change; its store still
    // refers to the caller's.
    PrintedGraphInput page = input;
    if (alleleName)
        page.nomall1 = alleleName();
    drawPrintedPage(canvas, printableArea, page);
    return canvas.Release();
}
