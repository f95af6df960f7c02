import QtQuick
import QtQuick.Layouts

// One line of a results table: a label, then the values of the initial and
// of the final generation. Every text is shown as plain text. In a column
// it takes the full width and, unless a header, a share of the spare height
// up to `growth` times its own height. A line (not a header) is one
// accessible text, "A//A : génération initiale 0.25, génération finale 1",
// reached with Tab or the arrow keys.
Item {
    id: row

    property string label
    property string initialValue
    property string finalValue
    property real unit: 14
    // Smallest share of the width left to the label column.
    property real labelShare: 0.4
    // A header line: smaller captions, no value boxes.
    property bool header: false
    // The most a line may grow, as a multiple of its own height.
    property real growth: 1.35

    // What a screen reader says for the line; empty for a header or an empty line.
    readonly property string spokenText: {
        if (header)
            return ""
        const parts = []
        if (initialValue !== "")
            parts.push("génération initiale " + initialValue)
        if (finalValue !== "")
            parts.push("génération finale " + finalValue)
        const name = label.trim()
        if (parts.length === 0 || name === "")
            return parts.length === 0 ? name : parts.join(", ")
        return (name.endsWith(":") ? name : name + " :") + " " + parts.join(", ")
    }

    // The header's captions: never under 10 pixels while the unit is above that.
    readonly property real captionPixels: Math.max(unit * 0.85, Math.min(10, unit))
    readonly property real cellWidth: Math.min((width * (1 - labelShare) - unit * 0.5) / 2, unit * 9)
    // Left edge of the first value column; the label takes what is left of it.
    readonly property real cellsLeft: width - 2 * cellWidth - unit * 0.5

    implicitHeight: header ? Math.max(firstCell.implicitHeight, secondCell.implicitHeight) + unit * 0.2
                           : Math.max(unit * 1.85, caption.implicitHeight + unit * 0.3)
    Layout.fillWidth: true
    Layout.fillHeight: !header
    Layout.maximumHeight: implicitHeight * growth

    activeFocusOnTab: spokenText !== ""
    Accessible.role: Accessible.StaticText
    Accessible.name: spokenText
    Accessible.ignored: spokenText === ""
    Keys.onDownPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
    Keys.onUpPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)

    FocusRing { unit: row.unit }

    Text {
        id: caption
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: row.cellsLeft - row.unit * 0.4
        text: row.label
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: row.unit
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }

    Repeater {
        model: 2
        Rectangle {
            visible: !row.header
            x: row.cellsLeft + index * (row.cellWidth + row.unit * 0.5)
            anchors.verticalCenter: parent.verticalCenter
            width: row.cellWidth
            height: row.unit * 1.55
            radius: row.unit * 0.3
            color: Qt.rgba(0, 0, 0, 0.2)
            border.color: Qt.rgba(1, 1, 1, 0.18)
        }
    }

    Text {
        id: firstCell
        x: row.cellsLeft
        anchors.verticalCenter: parent.verticalCenter
        width: row.cellWidth
        text: row.initialValue
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: row.header ? Text.WordWrap : Text.NoWrap
        elide: row.header ? Text.ElideNone : Text.ElideRight
        color: row.header ? "#fff3b0" : "white"
        font.pixelSize: row.header ? row.captionPixels : row.unit * 1.05
        font.bold: !row.header
    }

    Text {
        id: secondCell
        x: row.cellsLeft + row.cellWidth + row.unit * 0.5
        anchors.verticalCenter: parent.verticalCenter
        width: row.cellWidth
        text: row.finalValue
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: row.header ? Text.WordWrap : Text.NoWrap
        elide: row.header ? Text.ElideNone : Text.ElideRight
        color: row.header ? "#fff3b0" : "white"
        font.pixelSize: row.header ? row.captionPixels : row.unit * 1.05
        font.bold: !row.header
    }
}
