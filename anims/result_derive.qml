import QtQuick
import QtQuick.Layouts

// Results panel of the genetic-drift window. The program writes every
// result as text into the root's string properties: the genotype labels
// (nom11, nom12, nom22), the genotype frequencies before (fi…) and after
// (ff…) the run, and dispa, the sentence telling when an allele disappeared.
// wf exists only to be emptied by the reset. An empty value shows nothing.
Rectangle {
    id: root

    property string nom11
    property string nom12
    property string nom22
    property string dispa
    property string fi11
    property string fi12
    property string fi22
    property string ff11
    property string ff12
    property string ff22
    property string wf

    signal fsCommand(string command, string args)

    // Text unit in pixels, following the panel's size.
    readonly property real u: Math.max(8, Math.min(height / 24, width / 34))

    function play() { content.play() }

    implicitWidth: 512
    implicitHeight: 376
    color: "#808000"

    PanelContent {
        id: content
        anchors.fill: parent
        anchors.margins: root.u * 0.8
        rise: root.u

        ColumnLayout {
            anchors.fill: parent
            spacing: root.u * 0.25

            Text {
                Layout.fillWidth: true
                text: "Résultats"
                color: "white"
                font.pixelSize: root.u * 1.3
                font.bold: true
            }
            ResultRow {
                Layout.fillWidth: true
                unit: root.u
                header: true
                initialValue: "Génération initiale"
                finalValue: "Génération finale"
            }
            Text {
                text: "Fréquences des génotypes"
                color: "#fff3b0"
                font.pixelSize: root.u * 0.85
                font.bold: true
            }
            ResultRow {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.maximumHeight: implicitHeight * 1.6
                unit: root.u
                label: root.nom11
                initialValue: root.fi11
                finalValue: root.ff11
            }
            ResultRow {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.maximumHeight: implicitHeight * 1.6
                unit: root.u
                label: root.nom12
                initialValue: root.fi12
                finalValue: root.ff12
            }
            ResultRow {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.maximumHeight: implicitHeight * 1.6
                unit: root.u
                label: root.nom22
                initialValue: root.fi22
                finalValue: root.ff22
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: root.u * 0.6
                implicitHeight: lost.implicitHeight + root.u
                visible: root.dispa !== ""
                radius: root.u * 0.4
                color: Qt.rgba(0, 0, 0, 0.22)
                border.color: "#fff3b0"

                Text {
                    id: lost
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.margins: root.u * 0.6
                    text: root.dispa
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: "white"
                    font.pixelSize: root.u * 1.05
                }
            }
            Item { Layout.fillHeight: true }
            Text {
                Layout.fillWidth: true
                text: "Génération finale : la 100e, ou la dernière affichée au-delà de 100."
                color: "#fff3b0"
                font.pixelSize: root.u * 0.75
                font.italic: true
                wrapMode: Text.WordWrap
            }
        }
    }
}
