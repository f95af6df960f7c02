/*
 * Turns a surface's size and the window's options into a layout and a curve style, then paints the
 * graph in two steps. The frame step only paints, while the curve step paints the layers, releases
 * the canvas and flips the surface, so a full redraw calls the frame first. Both rebuild the
 * layout from the geometry they are given: the same one must go to both, or the curves leave their
 * axes.
 */
#include "screengraph.h"

#include "curveplot.h"
#include "drawingsurface.h"
#include "graphframe.h"
#include "namedcolors.h"

ScreenGeometry ScreenGeometry::forSurface(int width, int height)
{
    ScreenGeometry geometry;
    geometry.largeur = width - 2 * geometry.margex;
    // The extra 20 pixels come off below the plot: a surface 480 high gives 480 - 60 - 20 = 400,
    // so the plot runs from 30 to 430.
    geometry.hauteur = height - 2 * geometry.margey - 20;
    return geometry;
}

GraphLayout screenLayout(const ScreenGeometry &geometry, QSize surfaceSize, int fontSize,
                         int fontHeight, const ScreenOptions &options)
{
    GraphLayout layout;
    layout.left = geometry.margex;
    layout.top = geometry.margey;
    layout.width = geometry.largeur;
    layout.height = geometry.hauteur;
    layout.echelley = geometry.echelley;
    layout.background = options.whiteBackground ? clWhite : clBlack;
    layout.backgroundRect = QRect(QPoint(0, 0), surfaceSize);
    // Percentage labels sit half a font size above their lines.
    layout.percentLabelX = geometry.margex - 30;
    layout.hundredLabelX = geometry.margex - 30 - 2 * fontSize;
    layout.percentLabelDy = -(fontSize / 2);
    layout.tickNumberDx = options.tickNumbers == TickNumbers::LeftOfTick ? -(fontSize / 2)
                                                                          : -(fontHeight / 2);
    // Counted from the surface's top, not from margey: one pixel below the 0 % line.
    layout.tickNumberY = geometry.hauteur + 31;
    layout.generationsCaption = QPoint(geometry.margex + geometry.largeur - 40,
                                       geometry.margey + geometry.hauteur + 15);
    layout.alleleCaption = QPoint(10, 5);
    return layout;
}

CurveStyle screenCurveStyle(const ScreenOptions &options)
{
    CurveStyle style;
    style.severalCurves = options.severalCurves;
    style.thickLine = options.thickLine;
    // Must contrast with the background, which screenLayout picks from the same option.
    style.newestColor = options.whiteBackground ? clRed : clWhite;
    style.newestHiddenDuringReset = true;
    return style;
}

bool drawScreenFrame(DrawingSurface &surface, const ScreenGeometry &geometry, int nbgen,
                     const ScreenOptions &options, const QString &nomall1, bool genotypes)
{
    if (!surface.CanDraw())
        return false;
    Canvas &canvas = surface.SurfaceCanvas();
    const GraphLayout layout = screenLayout(geometry, surface.size(), canvas.Font.Size(),
                                            canvas.Font.Height(), options);
    drawGraphFrame(canvas, layout, nbgen, nomall1, genotypes);
    return true;
}

bool drawScreenCurves(DrawingSurface &surface, const ScreenGeometry &geometry, const CurveStore &store,
                      int nbgen, const ScreenOptions &options, const TheoryLayer &theory,
                      const GenotypeLayer &genotypes)
{
    if (!surface.CanDraw())
        return false;
    Canvas &canvas = surface.SurfaceCanvas();
    const GraphLayout layout = screenLayout(geometry, surface.size(), canvas.Font.Size(),
                                            canvas.Font.Height(), options);
    const CurveStyle style = screenCurveStyle(options);
    // The order of the calls is the stacking order, so the legend must stay last to remain
    // readable over the curves.
    drawTheoryLayer(canvas, layout, theory, nbgen);
    drawGenotypeLayer(canvas, layout, genotypes, nbgen);
    drawGraphCurves(canvas, layout, store, nbgen, style);
    drawGenotypeLegend(canvas, layout, genotypes, nbgen, style);
    // The canvas is released first, then the surface presented; drawScreenFrame does neither and
    // leaves both to this call.
    canvas.Release();
    surface.Flip();
    return true;
}
