#pragma once

class QQuickWidget;

// Links a loaded panel document into the widgets' accessibility tree. Qt 6.4
// gives the items at the top of a QQuickWidget, as accessible parent, the
// window they are drawn for: the top-level window, which has no interface of
// its own, or the view's hidden offscreen window; neither lists them. A screen
// reader that climbs from the focused field then never reaches the window
// and says nothing.
// The document's root is moved into an unnamed frame item whose accessible
// parent is the view and which lists those items as its children. Call it
// once, right after the view loaded its document.
void linkToAccessibleTree(QQuickWidget &view);
