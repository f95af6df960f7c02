/*
 * Walks the accessibility tree of each visible top-level window, depth first, and joins the lines
 * found; an element's line comes before those of its children.
 */
#include "pagetext.h"

#include <QAccessible>
#include <QApplication>
#include <QStringList>
#include <QWidget>

namespace {

// Deep enough for any window of ours; stops on a tree that loops.
constexpr int kMaxDepth = 40;

void addTexts(QAccessibleInterface *element, QStringList &lines, int depth)
{
    // Returning here skips the children too, so an invisible element hides everything below it.
    if (!element || !element->isValid() || depth > kMaxDepth || element->state().invisible)
        return;
    const QString name = element->text(QAccessible::Name), value = element->text(QAccessible::Value),
                  description = element->text(QAccessible::Description);
    // Both separators are written even when parts are empty, which keeps three fields in the line.
    if (!name.isEmpty() || !value.isEmpty() || !description.isEmpty())
        lines << name + QStringLiteral(" | ") + value + QStringLiteral(" | ") + description;
    for (int i = 0; i < element->childCount(); ++i)
        addTexts(element->child(i), lines, depth + 1);
}

} // namespace

QString textOfVisibleWindows()
{
    QStringList lines;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible())
            addTexts(QAccessible::queryAccessibleInterface(window), lines, 0);
    return lines.join(QLatin1Char('\n'));
}
