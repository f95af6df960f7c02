#pragma once

#include "screengraph.h"

#include <QImage>
#include <QSize>
#include <QString>

class Canvas;
struct CurveStore;

// What a saved or copied figure shows: the graph as the window's screen draws
// it, then a caption of the newest run and a legend under it.
struct FigureInput {
    const CurveStore &store;
    int nbgen = 100;
    ScreenOptions options;
    QString nomall1;  // the allele the vertical axis names
    // The newest run in French; empty when the graph shows no run: the frame
    // is then drawn alone, and the caption says so.
    QString caption;
    TheoryLayer theory;  // drawn under the curves when not empty
    GenotypeLayer genotypes;  // drawn under the curves, its legend over them, when not empty
    // For a launch of several populations: the tally under the caption, and
    // the legend's words for the red curve and the gray ones.
    QString tally;
    QString newestLabel = QStringLiteral("courbe la plus récente");
    QString earlierLabel = QStringLiteral("courbes précédentes");
};

// The size a figure is laid out at, in logical pixels.
inline constexpr QSize kFigureSize(800, 600);
// The device pixels per logical pixel of a figure image (PNG, clipboard).
inline constexpr int kFigureScale = 2;
// Height of the caption and legend under the graph, in logical pixels.
inline constexpr int kFigureTextHeight = 100;

// The graph part of a figure of figureSize: the top of it, full width, less
// the caption and legend.
QSize figureGraphSize(QSize figureSize);

// The layout the graph part is drawn with: the screen's, at figureGraphSize.
GraphLayout figureGraphLayout(const Canvas &canvas, QSize figureSize, const ScreenOptions &options);

// Draws the whole figure on canvas, whose device is figureSize logical pixels:
// frame and curves with the screen's code, then the caption and the legend.
// Leaves the canvas painting.
void drawFigure(Canvas &canvas, QSize figureSize, const FigureInput &input);

// The figure as an image of figureSize x scale device pixels, at a device
// pixel ratio of scale and a resolution of 96 x scale dots per inch, so that a
// word processor places it at figureSize at 96 dpi.
QImage figureImage(const FigureInput &input, QSize figureSize = kFigureSize, int scale = kFigureScale);
