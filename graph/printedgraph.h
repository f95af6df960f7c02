#pragma once

#include "genotypeplot.h"
#include "graphlayout.h"
#include "theoryplot.h"

#include <QSize>
#include <QString>

#include <functional>

class Canvas;
class QPagedPaintDevice;
struct CurveStore;

// What the printed page shows, as the window holds it.
struct PrintedGraphInput {
    const CurveStore &store;
    int nbgen = 100;
    bool severalCurves = true;  // "Plusieurs courbes"
    bool thickLine = false;     // "Trait épais"
    QString nomall1;            // allele name for the caption
    int echelley = 1;
    TheoryLayer theory;         // drawn under the curves when not empty
    GenotypeLayer genotypes;    // drawn under the curves, its legend over them, when not empty
};

// The page layout for a printable area (device pixels) and a font of height
// |h| = absFontHeight: margins PW div 20 and PH div 20, plot PW - 4 mx wide and
// PH - 4 my high; labels hang from their lines and no background is painted.
GraphLayout pageLayout(QSize printableArea, int absFontHeight, int echelley);

// Draws the whole page on canvas, whose origin is the printable area's
// top-left: frame, theory, remembered curves, newest curve in red (drawn even
// while the store's raz is set). Leaves the canvas painting.
void drawPrintedPage(Canvas &canvas, QSize printableArea, const PrintedGraphInput &input);

// Prints the page as one document on device (a QPrinter with full-page mode
// off, or a QPdfWriter). When alleleName is given, it is called once the
// document has begun and its answer replaces input.nomall1 in the caption.
// Returns false, drawing nothing and calling nothing, when painting cannot
// begin on the device; false too when the document could not be finished.
bool printGraph(QPagedPaintDevice &device, const PrintedGraphInput &input,
                const std::function<QString()> &alleleName = {});
