import QtQuick
import QtQuick.Layouts

// The frame both results panels share: the title "Résultats" and the header
// of the initial and final generation columns. The items declared inside
// (headings, ResultRows, notes) follow in the same column, `spacing` apart.
PanelFrame {
    id: panel

    property alias spacing: column.spacing
    // The heading of the final column: the generation its values describe.
    property string finalHeading: "Génération finale"
    default property alias rows: column.data

    color: "#808000"

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: panel.u * 0.2

        Text {
            Layout.fillWidth: true
            text: "Résultats"
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: panel.u * 1.3
            font.bold: true
        }
        ResultRow {
            unit: panel.u
            header: true
            initialValue: "Génération initiale"
            finalValue: panel.finalHeading
        }
    }
}
