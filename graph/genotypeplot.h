#pragma once

#include "genotypeseries.h"
#include "graphlayout.h"

#include <QColor>
#include <QString>

#include <array>

class Canvas;

// The "Génotypes" view: the newest run's genotype frequencies over the
// generations and, dashed, Hardy–Weinberg's p², 2pq, q² of the same
// generation's allele frequency. Empty, it draws nothing.
struct GenotypeLayer {
    GenotypeSeries series;
    std::array<QString, 3> names;  // "A//A", "A//a", "a//a"
    QString allele;                // "A": the allele whose curve the legend names

    bool empty() const { return series.empty(); }
};

// The genotypes' colours: green, magenta and orange, readable on white and on black.
inline const std::array<QColor, 3> kGenotypeColors = {QColor(0, 160, 0), QColor(200, 0, 200), QColor(230, 130, 0)};

// Whether drawGenotypeLayer draws anything of the layer up to generation nbgen.
bool drawsGenotypes(const GenotypeLayer &layer, int nbgen);

// Draws the layer's lines up to generation nbgen, under the allele's curves:
// each genotype's frequencies in a solid line with its own marker at the
// ticks (+, ×, □, so that black and white tells them apart), Hardy–Weinberg's
// in dashes of the same colour and a pattern of the genotype's own. A//A is
// the widest and a//a the narrowest, each drawn over the wider, and all wider
// than the allele's curve drawn over them, so that lines that coincide still
// show each their colour. Pen and dashes grow with the plot like the
// theory's. Leaves the canvas painting.
void drawGenotypeLayer(Canvas &canvas, const GraphLayout &layout, const GenotypeLayer &layer, int nbgen);

// Draws the layer's legend at the plot's top right, over the curves: the
// allele's newest curve as `style` draws it, then each genotype as its lines
// are drawn.
void drawGenotypeLegend(Canvas &canvas, const GraphLayout &layout, const GenotypeLayer &layer, int nbgen,
                        const CurveStyle &style);
