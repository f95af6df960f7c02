#include "quadrantframe.h"

#include "drawingsurface.h"

#include <QAccessibleWidget>
#include <QPainter>

QuadrantFrame::QuadrantFrame(QWidget *parent, const QString &caption, const QColor &colour,
                             const QString &accessibleName)
    : QFrame(parent), caption_(caption)
{
    setObjectName(caption);
    setAccessibleName(accessibleName);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
}

void QuadrantFrame::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

namespace {

QAccessibleInterface *accessibleRoles(const QString &className, QObject *object)
{
    if (className == QLatin1String("QuadrantFrame"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Grouping);
    if (className == QLatin1String("DrawingSurface"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Chart);
    return nullptr;
}

} // namespace

void installAccessibleRoles()
{
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(accessibleRoles);
    installed = true;
}
