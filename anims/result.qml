import QtQuick
import QtQuick.Layouts
import "numbertext.js" as NumberText

// Results panel of the natural-selection window. The program writes every
// result as text into the root's string properties: the labels (nom11,
// nom12, nom22, noma1, noma2), the initial values (fi…, wi) and the values
// at the last generation shown (ff…, wf). An empty value shows nothing.
// Numbers come with '.' and are shown with a decimal comma.
ResultPanel {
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

    ResultHeading { unit: root.u; text: "Fréquences des allèles" }
    ResultRow { unit: root.u; label: root.noma1; initialValue: NumberText.shown(root.fi1); finalValue: NumberText.shown(root.ff1) }
    ResultRow { unit: root.u; label: root.noma2; initialValue: NumberText.shown(root.fi2); finalValue: NumberText.shown(root.ff2) }

    ResultHeading { Layout.topMargin: root.u * 0.2; unit: root.u; text: "Fréquences des génotypes" }
    ResultRow { unit: root.u; label: root.nom11; initialValue: NumberText.shown(root.fi11); finalValue: NumberText.shown(root.ff11) }
    ResultRow { unit: root.u; label: root.nom12; initialValue: NumberText.shown(root.fi12); finalValue: NumberText.shown(root.ff12) }
    ResultRow { unit: root.u; label: root.nom22; initialValue: NumberText.shown(root.fi22); finalValue: NumberText.shown(root.ff22) }

    Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: root.u * 0.2
        Layout.bottomMargin: root.u * 0.1
        implicitHeight: 1
        color: Qt.rgba(1, 1, 1, 0.35)
    }
    ResultRow { unit: root.u; label: "Valeur sélective moyenne"; initialValue: NumberText.shown(root.wi); finalValue: NumberText.shown(root.wf) }
    Item { Layout.fillHeight: true }
}
