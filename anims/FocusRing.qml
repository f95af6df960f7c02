import QtQuick

// The frame drawn around a text that has the keyboard focus, so that a pupil
// who uses the keyboard sees where it is. Declared inside the text it rings.
Rectangle {
    property real unit: 14

    anchors.fill: parent
    anchors.margins: -unit * 0.2
    visible: parent.activeFocus
    color: "transparent"
    radius: unit * 0.25
    border.width: 2
    border.color: "#ffd27a"
}
