import QtQuick
import QtQuick.Layouts

// The frame both results panels share: the title "Résultats" and the header
// of the initial and final generation columns. The items declared inside
// (headings, ResultRows, notes) follow in the same column, `spacing` apart;
// those given as `lead` come between the title and the header.
// The program calls announce() after each run: the lines that have a
// `spokenText` are then told to a screen reader, in order, as a notification.
// The first line takes the keyboard focus when the panel gets it.
PanelFrame {
    id: panel

    property alias spacing: column.spacing
    // The heading of the final column: the generation its values describe.
    property string finalHeading: "Génération finale"
    default property alias rows: column.data
    property alias lead: leadColumn.data

    // Darker than olive, so that white text keeps a contrast of 4.5:1.
    color: "#6b6b00"

    // The results in one sentence, line after line.
    function summary() {
        const parts = []
        const gather = items => {
            for (let i = 0; i < items.length; ++i) {
                const item = items[i]
                if (item === leadColumn)
                    gather(item.children)
                else if (item.visible && item.spokenText !== undefined && item.spokenText !== "")
                    parts.push(item.spokenText)
            }
        }
        gather(column.children)
        return parts.join(" ; ")
    }

    function announce() {
        const text = summary()
        if (text === "")
            return
        announcer.visible = false
        announcer.Accessible.name = "Résultats : " + text
        announcer.visible = true
    }

    // Shown afresh at each announce(): screen readers speak a notification as it appears.
    Item {
        id: announcer
        visible: false
        width: 1
        height: 1
        Accessible.role: Accessible.Notification
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: panel.u * 0.2

        Text {
            Layout.fillWidth: true
            text: "Résultats"
            // Where the keyboard focus lands in the panel; Tab then reads line after line.
            focus: true
            activeFocusOnTab: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: panel.u * 1.3
            font.bold: true
            Keys.onDownPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)

            FocusRing { unit: panel.u }
        }
        ColumnLayout {
            id: leadColumn
            Layout.fillWidth: true
            Layout.fillHeight: false
            spacing: column.spacing
            visible: children.length > 0
        }
        ResultRow {
            unit: panel.u
            header: true
            initialValue: "Génération initiale"
            finalValue: panel.finalHeading
        }
    }
}
