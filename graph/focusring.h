#pragma once

#include <QRect>

class QPainter;
class QWidget;

// The keyboard focus drawn over a widget that paints itself (the graph, the
// summary): a 3-pixel frame in the highlight colour around `area`, so plain
// to see from the back of a classroom. Nothing when the widget lacks focus.
void paintFocusRing(QPainter &painter, const QWidget &widget, const QRect &area);

#include <QPointer>
#include <QWidget>

// A ring of the same kind round whichever control of `window` has the
// keyboard focus (the style's own mark is faint): drawn by an overlay that
// lets the mouse through and follows the focus. `except` draws its own.
// Its object name is "contourDuFocus".
class FocusOutline : public QWidget {
public:
    FocusOutline(QWidget *window, QWidget *except);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(QWidget *focused);

    QPointer<QWidget> except_;
    QPointer<QWidget> target_;
};
