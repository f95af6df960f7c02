import QtQuick

// The heading of a group of lines in a results panel.
Text {
    property real unit: 14

    textFormat: Text.PlainText
    color: "#fff3b0"
    // Never under 10 pixels while the lines' type is above that.
    font.pixelSize: Math.max(unit * 0.85, Math.min(10, unit))
    font.bold: true
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
