import QtQuick

// The heading of a group of lines in a results panel.
Text {
    property real unit: 14

    textFormat: Text.PlainText
    color: "#fff3b0"
    font.pixelSize: unit * 0.85
    font.bold: true
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
