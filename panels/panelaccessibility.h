#pragma once

class QQuickWidget;

// Links a loaded panel document into the widgets' accessibility tree. Qt 6.4
// gives the items at the top of a QQuickWidget no accessible parent (it asks
// the top-level window, which does not list them), so a screen reader that
// climbs from the focused field never reaches the window and stays silent.
// The document's root is moved into an unnamed frame item whose accessible
// parent is the view and which lists those items as its children. Call it
// once, right after the view loaded its document.
void linkToAccessibleTree(QQuickWidget &view);
