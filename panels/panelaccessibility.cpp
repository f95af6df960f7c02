#include "panelaccessibility.h"

#include <QAccessibleObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QWidget>

namespace {

// Marks the frame item; any Accessible attached property makes Qt count the
// item as accessible, so that the items inside stop climbing at it.
const char kFrameSource[] = R"(import QtQuick
Item {
    readonly property bool hostedPanelFrame: true
    anchors.fill: parent
    Accessible.role: Accessible.Client
}
)";

bool isFrame(const QObject *object)
{
    return object && object->property("hostedPanelFrame").toBool();
}

// The accessible items nearest below item, in document order: those whose
// accessible parent is item when item itself is accessible.
void collectAccessibleItems(const QQuickItem *item, QList<QQuickItem *> &found)
{
    for (QQuickItem *child : item->childItems()) {
        if (QAccessible::queryAccessibleInterface(child))
            found << child;
        else
            collectAccessibleItems(child, found);
    }
}

// The frame as assistive technologies see it: an unnamed filler between the
// view and the document's items, covering the view.
class FrameAccessible : public QAccessibleObject {
public:
    explicit FrameAccessible(QQuickItem *frame)
        : QAccessibleObject(frame)
    {
    }

    QWindow *window() const override
    {
        const QQuickWidget *shown = view();
        return shown ? shown->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(view()); }
    int childCount() const override { return int(items().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QQuickItem *> found = items();
        return index >= 0 && index < found.size() ? QAccessible::queryAccessibleInterface(found[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(items().indexOf(qobject_cast<QQuickItem *>(child->object()))) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QList<QQuickItem *> found = items();
        for (auto it = found.crbegin(); it != found.crend(); ++it) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(*it);
            if (iface && !iface->state().invisible && iface->rect().contains(x, y))
                return iface;
        }
        return nullptr;
    }
    QString text(QAccessible::Text) const override { return QString(); }
    QAccessible::Role role() const override { return QAccessible::Client; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        const QQuickWidget *shown = view();
        state.invisible = !shown || !shown->isVisible() || !frame()->isVisible();
        return state;
    }
    QRect rect() const override
    {
        const QQuickWidget *shown = view();
        return shown ? QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size()) : QRect();
    }

private:
    QQuickItem *frame() const { return static_cast<QQuickItem *>(object()); }
    QQuickWidget *view() const { return object() ? qobject_cast<QQuickWidget *>(object()->parent()) : nullptr; }
    QList<QQuickItem *> items() const
    {
        QList<QQuickItem *> found;
        if (object())
            collectAccessibleItems(frame(), found);
        return found;
    }
};

QAccessibleInterface *frameFactory(const QString &, QObject *object)
{
    return isFrame(object) ? new FrameAccessible(static_cast<QQuickItem *>(object)) : nullptr;
}

} // namespace

void linkToAccessibleTree(QQuickWidget &view)
{
    auto *root = qobject_cast<QQuickItem *>(view.rootObject());
    if (!root)
        return;
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(frameFactory);
    installed = true;

    QQmlComponent component(view.engine());
    component.setData(kFrameSource, QUrl());
    auto *frame = qobject_cast<QQuickItem *>(component.beginCreate(view.engine()->rootContext()));
    if (!frame) {
        qWarning("panel frame: %s", qPrintable(component.errorString()));
        return;
    }
    // The view owns the frame, and the frame's accessible parent is the view.
    frame->setParent(&view);
    frame->setParentItem(view.quickWindow()->contentItem());
    component.completeCreate();
    root->setParentItem(frame);
}
