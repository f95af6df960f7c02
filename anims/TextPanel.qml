import QtQuick

// The frame both text panels share: a TextPage on black, its title and
// paragraphs given by the document. No variables, no commands.
PanelFrame {
    id: panel

    property alias title: page.title
    property alias paragraphs: page.paragraphs
    // The window's own entries of the graph's legend.
    property alias legendEntries: page.legendEntries

    unitsHigh: 26
    unitsWide: 38
    color: "black"

    TextPage {
        id: page
        anchors.fill: parent
        unit: panel.u
    }
}
