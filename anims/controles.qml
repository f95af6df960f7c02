import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

// Control panel of the natural-selection window. The program reads the
// parameters of a run from the root's string properties; a field edit
// updates its property and a value the program writes shows in its field.
// Commands: "lancer" (Lancer, or Return in a field), "bascule" (to the
// drift window), "auteur" (About window).
Rectangle {
    id: root

    property string nomall1: "A"
    property string nomall2: "a"
    property string nbgen: "100"
    property string f0: "0.5"
    property string w11: "1"
    property string w12: "1"
    property string w22: "0.8"

    signal fsCommand(string command, string args)

    // Text unit in pixels, following the panel's size.
    readonly property real u: Math.max(8, Math.min(height / 22, width / 34))

    function play() { content.play() }

    implicitWidth: 512
    implicitHeight: 376
    color: "#008080"

    PanelContent {
        id: content
        anchors.fill: parent
        anchors.margins: root.u * 0.8
        rise: root.u

        ColumnLayout {
            anchors.fill: parent
            spacing: root.u * 0.5

            Text {
                Layout.fillWidth: true
                text: "Sélection naturelle"
                color: "white"
                font.pixelSize: root.u * 1.3
                font.bold: true
                elide: Text.ElideRight
            }

            Item {
                id: columns
                Layout.fillWidth: true
                Layout.fillHeight: true

                readonly property real gap: root.u * 0.8

                Rectangle {
                    id: leftBox
                    anchors.left: parent.left
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    width: (columns.width - columns.gap) * 0.5
                    radius: root.u * 0.4
                    color: Qt.rgba(0, 0, 0, 0.14)

                    ColumnLayout {
                        anchors.fill: parent
                        anchors.margins: root.u * 0.6
                        spacing: root.u * 0.35

                        Text {
                            text: "Population"
                            color: "#c8f5ef"
                            font.pixelSize: root.u * 0.95
                            font.bold: true
                        }
                        PanelField {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.maximumHeight: root.u * 2.8
                            focus: true
                            unit: root.u
                            label: "Allèle 1"
                            text: root.nomall1
                            onEdited: root.nomall1 = text
                            onAccepted: root.fsCommand("lancer", "")
                        }
                        PanelField {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.maximumHeight: root.u * 2.8
                            unit: root.u
                            label: "Allèle 2"
                            text: root.nomall2
                            onEdited: root.nomall2 = text
                            onAccepted: root.fsCommand("lancer", "")
                        }
                        PanelField {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.maximumHeight: root.u * 2.8
                            unit: root.u
                            label: "Générations affichées (1\u00a0à\u00a0200)"
                            text: root.nbgen
                            onEdited: root.nbgen = text
                            onAccepted: root.fsCommand("lancer", "")
                        }
                        PanelField {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.maximumHeight: root.u * 2.8
                            unit: root.u
                            label: "Fréquence initiale de l'allèle\u00a01 (0\u00a0à\u00a01)"
                            text: root.f0
                            onEdited: root.f0 = text
                            onAccepted: root.fsCommand("lancer", "")
                        }
                        Item { Layout.fillHeight: true }
                    }
                }

                Rectangle {
                    anchors.left: leftBox.right
                    anchors.leftMargin: columns.gap
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    radius: root.u * 0.4
                    color: Qt.rgba(0, 0, 0, 0.14)

                    ColumnLayout {
                        anchors.fill: parent
                        anchors.margins: root.u * 0.6
                        spacing: root.u * 0.35

                        Text {
                            text: "Valeurs sélectives"
                            color: "#c8f5ef"
                            font.pixelSize: root.u * 0.95
                            font.bold: true
                        }
                        PanelField {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.maximumHeight: root.u * 2.8
                            unit: root.u
                            label: "Valeur sélective " + root.nomall1 + "//" + root.nomall1
                            text: root.w11
                            onEdited: root.w11 = text
                            onAccepted: root.fsCommand("lancer", "")
                        }
                        PanelField {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.maximumHeight: root.u * 2.8
                            unit: root.u
                            label: "Valeur sélective " + root.nomall1 + "//" + root.nomall2
                            text: root.w12
                            onEdited: root.w12 = text
                            onAccepted: root.fsCommand("lancer", "")
                        }
                        PanelField {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.maximumHeight: root.u * 2.8
                            unit: root.u
                            label: "Valeur sélective " + root.nomall2 + "//" + root.nomall2
                            text: root.w22
                            onEdited: root.w22 = text
                            onAccepted: root.fsCommand("lancer", "")
                        }
                        Item { Layout.fillHeight: true }
                        Text {
                            Layout.fillWidth: true
                            text: "Touche Entrée\u00a0: lancer la simulation"
                            color: "#c8f5ef"
                            font.pixelSize: root.u * 0.75
                            font.italic: true
                            wrapMode: Text.WordWrap
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: root.u * 0.6

                PanelButton {
                    unit: root.u
                    primary: true
                    text: "Lancer"
                    onClicked: root.fsCommand("lancer", "")
                }
                Item { Layout.fillWidth: true }
                PanelButton {
                    unit: root.u
                    text: "Dérive génétique"
                    onClicked: root.fsCommand("bascule", "")
                }
                PanelButton {
                    unit: root.u
                    text: "À propos"
                    onClicked: root.fsCommand("auteur", "")
                }
            }
        }
    }
}
