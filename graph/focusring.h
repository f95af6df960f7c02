#pragma once

#include <QRect>

class QPainter;
class QWidget;

// The keyboard focus drawn over a widget that paints itself (the graph, the
// summary): a 3-pixel frame in the highlight colour around `area`, so plain
// to see from the back of a classroom. Nothing when the widget lacks focus.
void paintFocusRing(QPainter &painter, const QWidget &widget, const QRect &area);
