#include "focusring.h"

#include <QPainter>
#include <QWidget>

void paintFocusRing(QPainter &painter, const QWidget &widget, const QRect &area)
{
    if (!widget.hasFocus())
        return;
    painter.save();
    painter.setPen(QPen(widget.palette().color(QPalette::Highlight), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(1, 1, -2, -2));
    painter.restore();
}
