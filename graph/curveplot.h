#pragma once

#include "graphlayout.h"

class Canvas;
struct CurveStore;

// Draws the store's curves on canvas: with style.severalCurves the remembered
// rows 1..10 in gray, 1 pixel wide, skipping empty rows and all of them while
// raz is set; then the newest curve, row 0, in style.newestColor. Nothing is
// drawn unless plotsGenerations(nbgen). Leaves the canvas painting.
void drawGraphCurves(Canvas &canvas, const GraphLayout &layout, const CurveStore &store, int nbgen,
                     const CurveStyle &style);
