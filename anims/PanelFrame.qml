import QtQuick

// The root every panel document builds on: its background, its size when
// shown alone, a text unit following its size, and content that plays the
// start animation. Items declared inside go into that content, inset from
// the edges.
Rectangle {
    id: frame

    // The unit lets `unitsHigh` units fit in the height and `unitsWide` in the width.
    property real unitsHigh: 24
    property real unitsWide: 34
    // How much a panel whose content does not fit shrinks its unit (1: not at all).
    property real shrink: 1
    // Text unit in pixels, following the panel's size.
    readonly property real u: Math.max(8, Math.min(height / unitsHigh, width / unitsWide) / shrink)

    default property alias body: content.data

    // Starts the panel's animation again; the program calls it on every (re)start.
    function play() { content.play() }

    implicitWidth: 512
    implicitHeight: 376

    PanelContent {
        id: content
        anchors.fill: parent
        anchors.margins: frame.u * 0.8
        rise: frame.u
    }
}
