#pragma once

#include "genotypeplot.h"
#include "graphlayout.h"
#include "theoryplot.h"

#include <QSize>
#include <QString>

class DrawingSurface;
struct CurveStore;

// The window's graph geometry, in surface pixels.
struct ScreenGeometry {
    int margex = 50;
    int margey = 30;
    int largeur = 0;
    int hauteur = 0;
    int echelley = 1;

    // The geometry a window sets at activation for a surface of this size:
    // margins 50 and 30, largeur width - 100, hauteur height - 80, echelley 1.
    static ScreenGeometry forSurface(int width, int height);
};

// Where a window writes its generation numbers.
enum class TickNumbers {
    LeftOfTick,   // x - Font.Size div 2: the selection window
    RightOfTick,  // x - Font.Height div 2: the drift window
};

// The display options of the window's menus.
struct ScreenOptions {
    bool whiteBackground = true;  // "Graphique sur fond blanc"
    bool severalCurves = true;    // "Plusieurs courbes"
    bool thickLine = false;       // "Trait épais"
    TickNumbers tickNumbers = TickNumbers::LeftOfTick;
};

// The screen layout for a surface of surfaceSize whose canvas font has the
// given Size and Height.
GraphLayout screenLayout(const ScreenGeometry &geometry, QSize surfaceSize, int fontSize,
                         int fontHeight, const ScreenOptions &options);

// How the screen draws curves with these options: the newest in red on white,
// in white on black, and none while the store's raz is set.
CurveStyle screenCurveStyle(const ScreenOptions &options);

// Paints the empty graph on the surface (effacerecranClick) without presenting
// it, its caption naming the genotypes when they are to be drawn. Returns
// false, drawing nothing, when the surface cannot draw.
bool drawScreenFrame(DrawingSurface &surface, const ScreenGeometry &geometry, int nbgen,
                     const ScreenOptions &options, const QString &nomall1, bool genotypes = false);

// Draws the theory (when not empty), the genotypes' lines (when not empty),
// the remembered and newest curves over them, then the genotypes' legend;
// releases the canvas and presents the surface (end of affichecourbeClick).
// Returns false, doing nothing, when the surface cannot draw.
bool drawScreenCurves(DrawingSurface &surface, const ScreenGeometry &geometry, const CurveStore &store,
                      int nbgen, const ScreenOptions &options, const TheoryLayer &theory = {},
                      const GenotypeLayer &genotypes = {});
