#pragma once

// Checks shared by the tests of what assistive technologies walk: the links
// between accessible objects and their parents.

#include <QAccessible>
#include <QObject>
#include <QString>
#include <QStringList>

namespace accessibletree {

// An object as a failure message names it: its class and its name.
inline QString describe(QAccessibleInterface *iface)
{
    if (!iface)
        return QStringLiteral("nothing");
    const char *type = iface->object() ? iface->object()->metaObject()->className() : "?";
    return QStringLiteral("%1 « %2 »").arg(QLatin1String(type), iface->text(QAccessible::Name));
}

// The objects under root that do not name as their parent the object they
// were reached from, or that it does not list at their index: a screen
// reader climbs from the focus to the window through these links.
inline QStringList strayObjects(QAccessibleInterface *root)
{
    QStringList strays;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        if (!child) {
            strays << QStringLiteral("child %1 of %2 is missing").arg(i).arg(describe(root));
            continue;
        }
        if (child->parent() != root || root->indexOfChild(child) != i)
            strays << QStringLiteral("%1, child %2 of %3, names %4 as its parent, which puts it at %5")
                          .arg(describe(child)).arg(i).arg(describe(root), describe(child->parent()))
                          .arg(root->indexOfChild(child));
        strays << strayObjects(child);
    }
    return strays;
}

} // namespace accessibletree
