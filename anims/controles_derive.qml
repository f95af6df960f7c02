import QtQuick

// Control panel of the genetic-drift window. The program reads the
// parameters of a run from the root's string properties; a field edit
// updates its property and a value the program writes shows in its field.
// Commands: "lancer" (Lancer, or Return in a field), "bascule" (to the
// selection window), "auteur" (About window).
ControlPanel {
    id: root

    property string nomall1: "A"
    property string nomall2: "a"
    property string nbgen: "100"
    property string effectif: "50"
    property string f0: "0.5"
    // How many populations one launch runs side by side; the last ten fill the memory rows.
    property string nbpop: "1"

    signal fsCommand(string command, string args)

    title: "Dérive génétique"
    switchCaption: "Sélection naturelle"
    onCommand: name => root.fsCommand(name, "")

    leftTitle: "Allèles"
    leftLongestValue: "0.9995"
    leftFields: [
        PanelField { label: "Allèle 1"; text: root.nomall1; onEdited: root.nomall1 = text },
        PanelField { label: "Allèle 2"; text: root.nomall2; onEdited: root.nomall2 = text },
        PanelField {
            label: "Fréquence initiale de l'allèle\u00a01 (0\u00a0à\u00a01)"
            text: root.f0
            onEdited: root.f0 = text
        }
    ]

    rightTitle: "Population"
    rightLongestValue: "10000000"
    rightFields: [
        PanelField {
            label: "Effectif de la population\u00a0N"
            text: root.effectif
            onEdited: root.effectif = text
        },
        PanelField {
            label: "Générations affichées (1\u00a0à\u00a0200)"
            text: root.nbgen
            onEdited: root.nbgen = text
        },
        PanelField {
            label: "Nombre de populations (1\u00a0à\u00a01000)"
            text: root.nbpop
            onEdited: root.nbpop = text
        }
    ]
}
