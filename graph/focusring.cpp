/*
 * Marks the widget that has keyboard focus with a ring, in one of two ways. paintFocusRing lets a
 * widget draw the ring inside itself as part of its own painting. FocusOutline is an overlay that
 * moves round the focused control, driven by the application's focus changes and by events
 * filtered from that control.
 */
#include "focusring.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {

constexpr int kRing = 3;

// The ring itself, inside `area`, in the widget's highlight colour.
void drawRing(QPainter &painter, const QWidget &widget, const QRect &area)
{
    painter.setPen(QPen(widget.palette().color(QPalette::Highlight), kRing));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the outline, so the inset keeps it inside area: for a width of 100 the
    // sides run at x = 1 and 98, covering 0 to 2 and 97 to 99.
    painter.drawRect(area.adjusted(1, 1, -2, -2));
}

} // namespace

void paintFocusRing(QPainter &painter, const QWidget &widget, const QRect &area)
{
    if (!widget.hasFocus())
        return;
    painter.save();
    drawRing(painter, widget, area);
    painter.restore();
}

FocusOutline::FocusOutline(QWidget *window, QWidget *except) : QWidget(window), except_(except)
{
    setObjectName(QStringLiteral("contourDuFocus"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { follow(now); });
}

void FocusOutline::follow(QWidget *focused)
{
    if (target_)
        target_->removeEventFilter(this);
    // No focus, focus in another window or focus on except_ all give a null target, which hides
    // the ring.
    target_ = focused && focused != except_ && parentWidget()->isAncestorOf(focused) ? focused : nullptr;
    if (!target_) {
        hide();
        return;
    }
    // Moves and resizes of the control, as the window's layout changes.
    target_->installEventFilter(this);
    const QRect area(target_->mapTo(parentWidget(), QPoint(0, 0)), target_->size());
    // Grown so the ring lies outside the control: 80 x 24 becomes 86 x 30.
    setGeometry(area.adjusted(-kRing, -kRing, kRing, kRing));
    raise();
    show();
    update();
}

bool FocusOutline::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == target_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize
                               || event->type() == QEvent::Hide))
        follow(event->type() == QEvent::Hide ? nullptr : target_.data());
    return QWidget::eventFilter(watched, event);
}

void FocusOutline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawRing(painter, *this, rect());
}
