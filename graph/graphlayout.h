#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>

#include <optional>

// Where the graph goes on a canvas: the plot and the positions of its texts.
// The screen and the printed page each build one; the frame and the curves
// are then drawn the same way on both.
struct GraphLayout {
    // Plot: generation 0 at left, generation nbgen at left + width;
    // 100 % at top, 0 % at top + height.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int echelley = 1;  // vertical scale divisor

    // Painted over backgroundRect and behind every text; none leaves the
    // device as it is and the texts transparent.
    std::optional<QColor> background;
    QRect backgroundRect;

    int percentLabelX = 0;   // left of "0" .. "90"
    int hundredLabelX = 0;   // left of "100 %"
    int percentLabelDy = 0;  // top of a percentage label minus its grid line's y
    int tickNumberDx = 0;    // left of a generation number minus its tick's x
    int tickNumberY = 0;     // top of the generation numbers
    QPoint generationsCaption;  // top-left of "générations"
    QPoint alleleCaption;       // top-left of "fréquence de l'allèle " + name
};

// How the curves are drawn.
struct CurveStyle {
    bool severalCurves = true;   // remembered rows 1..10 in gray
    bool thickLine = false;      // newest curve 2 pixels wide
    QColor newestColor;
    bool newestHiddenDuringReset = true;  // no newest curve while the store's raz is set
};
