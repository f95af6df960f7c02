#pragma once

#include "graphlayout.h"

#include <QString>

class Canvas;

// Draws the empty graph on canvas: the background if the layout has one, the
// percentage grid and its labels, the generation ticks and their numbers
// (only when plotsGenerations(nbgen)), and the two captions, the allele one
// ending with nomall1 (and saying the genotypes' frequencies are drawn too
// when `genotypes`). Leaves the canvas painting.
void drawGraphFrame(Canvas &canvas, const GraphLayout &layout, int nbgen, const QString &nomall1,
                    bool genotypes = false);

// The vertical axis' caption: "fréquence de l'allèle " + nomall1, then
// " et des génotypes" when they are drawn.
QString frequencyCaption(const QString &nomall1, bool genotypes);
