import QtQuick
import QtQuick.Layouts

// Results panel of the natural-selection window. The program writes every
// result as text into the root's string properties: the labels (nom11,
// nom12, nom22, noma1, noma2), the initial values (fi…, wi) and the values
// at the last generation shown (ff…, wf). An empty value shows nothing.
Rectangle {
    id: root

    property string nom11
    property string nom12
    property string nom22
    property string noma1
    property string noma2
    property string fi1
    property string fi2
    property string fi11
    property string fi12
    property string fi22
    property string wi
    property string ff1
    property string ff2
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
            spacing: root.u * 0.2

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
                text: "Fréquences des allèles"
                color: "#fff3b0"
                font.pixelSize: root.u * 0.85
                font.bold: true
            }
            ResultRow {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.maximumHeight: implicitHeight * 1.35
                unit: root.u
                label: root.noma1
                initialValue: root.fi1
                finalValue: root.ff1
            }
            ResultRow {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.maximumHeight: implicitHeight * 1.35
                unit: root.u
                label: root.noma2
                initialValue: root.fi2
                finalValue: root.ff2
            }
            Text {
                Layout.topMargin: root.u * 0.2
                text: "Fréquences des génotypes"
                color: "#fff3b0"
                font.pixelSize: root.u * 0.85
                font.bold: true
            }
            ResultRow {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.maximumHeight: implicitHeight * 1.35
                unit: root.u
                label: root.nom11
                initialValue: root.fi11
                finalValue: root.ff11
            }
            ResultRow {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.maximumHeight: implicitHeight * 1.35
                unit: root.u
                label: root.nom12
                initialValue: root.fi12
                finalValue: root.ff12
            }
            ResultRow {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.maximumHeight: implicitHeight * 1.35
                unit: root.u
                label: root.nom22
                initialValue: root.fi22
                finalValue: root.ff22
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: root.u * 0.2
                Layout.bottomMargin: root.u * 0.1
                implicitHeight: 1
                color: Qt.rgba(1, 1, 1, 0.35)
            }
            ResultRow {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.maximumHeight: implicitHeight * 1.35
                unit: root.u
                label: "Valeur sélective moyenne"
                initialValue: root.wi
                finalValue: root.wf
            }
            Item { Layout.fillHeight: true }
        }
    }
}
