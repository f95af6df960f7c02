#pragma once

#include "graphlayout.h"

// Generation and frequency to canvas pixels, in the integer and extended
// arithmetic the graph has always used.

// True when nbgen can be plotted: 1..200, the columns the curve store holds.
// Other values get a frame without ticks and no curve.
bool plotsGenerations(int nbgen);

// Generations between two ticks: 1, 2, 5, 10 or 20 as nbgen grows.
int tickStep(int nbgen);

// x of generation g: left + (g * width) div nbgen. Needs plotsGenerations(nbgen).
int generationX(const GraphLayout &layout, int g, int nbgen);

// y of frequency v: top + height - Round(height * v / echelley), product and
// quotient in long double, Round ties to even. Values far off the plot are held
// to a safe pixel range; NaN counts as 0.
int frequencyY(const GraphLayout &layout, double v);

// y of the grid line of `tenths` tenths: top + height - (tenths * height) div 10.
int gridLineY(const GraphLayout &layout, int tenths);
