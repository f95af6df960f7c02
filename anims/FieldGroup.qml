import QtQuick
import QtQml.Models
import QtQuick.Layouts

// A titled box of PanelFields in a control panel, with an optional hint at
// its foot. Its fields take the group's unit and are all wide enough for its
// `longestValue`, so that they line up; Return or Enter in any of them emits
// `accepted`.
Rectangle {
    id: group

    property alias title: heading.text
    property string hint
    property real unit: 14
    // The longest value any field of the group is meant to take.
    property string longestValue: ""
    // The group's first field takes the keyboard focus.
    property bool focusFirst: false
    default property alias fields: fieldModel.children

    signal accepted()

    radius: unit * 0.4
    color: Qt.rgba(0, 0, 0, 0.14)

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: group.unit * 0.6
        spacing: group.unit * 0.35

        Text {
            id: heading
            Accessible.role: Accessible.Heading
            Accessible.name: text
            textFormat: Text.PlainText
            color: "#c8f5ef"
            font.pixelSize: group.unit * 0.95
            font.bold: true
        }
        // Lays the fields out in this column, in the order they were declared
        // (which is also their Tab order).
        Repeater {
            model: ObjectModel { id: fieldModel }
            onItemAdded: (index, field) => {
                field.unit = Qt.binding(() => group.unit)
                field.longestValue = Qt.binding(() => group.longestValue)
                field.accepted.connect(group.accepted)
                if (index === 0 && group.focusFirst)
                    field.focus = true
            }
        }
        Item { Layout.fillHeight: true }
        Text {
            Layout.fillWidth: true
            visible: group.hint !== ""
            text: group.hint
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            textFormat: Text.PlainText
            color: "#c8f5ef"
            font.pixelSize: group.unit * 0.75
            font.italic: true
            wrapMode: Text.WordWrap
        }
    }
}
