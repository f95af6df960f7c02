import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

// A labelled text field of a control panel. The document binds `text` to
// its panel variable and writes the variable back on `edited`; `accepted`
// comes when Return or Enter is pressed in the field. In a column it takes
// a share of the spare height, up to a fixed row height. The field is wide
// enough for `longestValue`, and widens for a longer value, up to about
// fifteen digits; a text longer still shows its start while the field does not have
// the focus.
FocusScope {
    id: row

    property alias label: caption.text
    property alias text: field.text
    property real unit: 14
    // The longest value the field is meant to take, such as "10000000".
    property string longestValue: ""
    property real fieldWidth: Math.max(unit * 3.4,
                                       Math.min(Math.max(longest.advanceWidth, current.advanceWidth), unit * 9)
                                       + field.leftPadding + field.rightPadding + unit * 0.2)

    signal edited()
    signal accepted()

    implicitWidth: caption.implicitWidth + fieldWidth + unit * 0.6
    implicitHeight: Math.max(caption.implicitHeight, field.implicitHeight)
    Layout.fillWidth: true
    Layout.fillHeight: true
    // A caption squeezed by a wide field may take a third line.
    Layout.maximumHeight: Math.max(unit * 2.8, caption.implicitHeight)

    Text {
        id: caption
        anchors.left: parent.left
        anchors.right: field.left
        anchors.rightMargin: row.unit * 0.6
        anchors.verticalCenter: parent.verticalCenter
        color: "white"
        font.pixelSize: row.unit * 0.9
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        maximumLineCount: 3
        elide: Text.ElideRight
    }

    TextMetrics {
        id: longest
        font: field.font
        text: row.longestValue
    }

    TextMetrics {
        id: current
        font: field.font
        text: field.text
    }

    TextField {
        id: field
        focus: true
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: row.fieldWidth
        font.pixelSize: row.unit
        color: "#0b2e2e"
        selectionColor: "#7cc6c6"
        selectedTextColor: "#0b2e2e"
        selectByMouse: true
        leftPadding: row.unit * 0.45
        rightPadding: row.unit * 0.45
        topPadding: row.unit * 0.3
        bottomPadding: row.unit * 0.3
        Accessible.name: caption.text

        onTextEdited: row.edited()
        onAccepted: row.accepted()
        // Reaching a field with Tab selects its value, ready to be retyped.
        // Without the focus, a text too long for the field shows its start.
        onActiveFocusChanged: {
            if (activeFocus && focusReason === Qt.TabFocusReason)
                selectAll()
            else if (!activeFocus)
                cursorPosition = 0
        }
        onTextChanged: if (!activeFocus) cursorPosition = 0

        background: Rectangle {
            implicitHeight: row.unit * 1.9
            radius: row.unit * 0.3
            color: "white"
            border.width: field.activeFocus ? 2 : 1
            border.color: field.activeFocus ? "#f4c542" : "#4f9a9a"
        }
    }
}
