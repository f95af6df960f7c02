import QtQuick
import "numbertext.js" as NumberText

// Control panel of the natural-selection window. The program reads the
// parameters of a run from the root's string properties; a field edit
// updates its property and a value the program writes shows in its field.
// Commands: "lancer" (Lancer, or Return in a field, once every number field
// holds a number the program reads), "bascule" (to the drift window),
// "auteur" (About window).
ControlPanel {
    id: root

    property string nomall1: "A"
    property string nomall2: "a"
    property string nbgen: "100"
    property string f0: "0.5"
    property string w11: "1"
    property string w12: "1"
    property string w22: "0.8"
    // Mutation, optional: rates per gene and per generation, allele 1 -> 2 and 2 -> 1.
    property string mu12: "0"
    property string mu21: "0"
    // Genotypes of generation 0, optional: all three or none (they replace f0).
    property string d0: ""
    property string h0: ""
    property string r0: ""

    signal fsCommand(string command, string args)

    title: "Sélection naturelle"
    switchCaption: "Dérive génétique"
    onCommand: name => root.fsCommand(name, "")

    leftTitle: "Population"
    leftLongestValue: "0.9995"
    leftFields: [
        PanelField { label: "Allèle 1"; text: root.nomall1; onEdited: root.nomall1 = text },
        PanelField { label: "Allèle 2"; text: root.nomall2; onEdited: root.nomall2 = text },
        PanelField {
            label: "Générations affichées (1\u00a0à\u00a0200)"
            kind: "integer"
            shortName: "Générations affichées"
            example: "100"
            text: root.nbgen
            onEdited: root.nbgen = text
        },
        PanelField {
            label: "Fréquence initiale de l'allèle\u00a01 (0\u00a0à\u00a01)"
            kind: "decimal"
            shortName: "Fréquence initiale"
            example: "0.5"
            text: root.f0
            onEdited: root.f0 = text
        }
    ]

    rightTitle: "Valeurs sélectives"
    rightLongestValue: "0.9995"
    rightFields: [
        PanelField {
            label: "Valeur sélective " + root.nomall1 + "//\u2060" + root.nomall1
            kind: "decimal"
            example: "0.9"
            text: root.w11
            onEdited: root.w11 = text
        },
        PanelField {
            label: "Valeur sélective " + root.nomall1 + "//\u2060" + root.nomall2
            kind: "decimal"
            example: "0.9"
            text: root.w12
            onEdited: root.w12 = text
        },
        PanelField {
            label: "Valeur sélective " + root.nomall2 + "//\u2060" + root.nomall2
            kind: "decimal"
            example: "0.9"
            text: root.w22
            onEdited: root.w22 = text
        }
    ]

    extraTitle: "Mutation, génotypes initiaux (facultatif)"
    extraLongestValue: "0.9995"
    // Semicolons between the values: each may hold a decimal comma.
    extraSummary: "mutation " + NumberText.shown(root.mu12.trim()) + " ; " + NumberText.shown(root.mu21.trim())
                  + (root.d0.trim() + root.h0.trim() + root.r0.trim() === ""
                     ? "" : " ; génotypes " + [root.d0, root.h0, root.r0].map(g => NumberText.shown(g.trim())).join(" ; "))
    extraFields: [
        PanelField {
            label: "Taux de mutation " + root.nomall1 + "\u00a0→\u00a0" + root.nomall2
                   + " (par gène et par génération)"
            kind: "decimal"
            optional: true
            shortName: "Taux de mutation " + root.nomall1 + "\u00a0→\u00a0" + root.nomall2
            example: "0.0001"
            text: root.mu12
            onEdited: root.mu12 = text
        },
        PanelField {
            label: "Taux de mutation " + root.nomall2 + "\u00a0→\u00a0" + root.nomall1
                   + " (par gène et par génération)"
            kind: "decimal"
            optional: true
            shortName: "Taux de mutation " + root.nomall2 + "\u00a0→\u00a0" + root.nomall1
            example: "0.0001"
            text: root.mu21
            onEdited: root.mu21 = text
        },
        PanelField {
            label: "Fréquence initiale de " + root.nomall1 + "//\u2060" + root.nomall1 + " (d0, les trois ou aucune)"
            kind: "decimal"
            optional: true
            shortName: "Fréquence initiale de " + root.nomall1 + "//\u2060" + root.nomall1
            example: "0.5"
            text: root.d0
            onEdited: root.d0 = text
        },
        PanelField {
            label: "Fréquence initiale de " + root.nomall1 + "//\u2060" + root.nomall2 + " (h0, les trois ou aucune)"
            kind: "decimal"
            optional: true
            shortName: "Fréquence initiale de " + root.nomall1 + "//\u2060" + root.nomall2
            example: "0"
            text: root.h0
            onEdited: root.h0 = text
        },
        PanelField {
            label: "Fréquence initiale de " + root.nomall2 + "//\u2060" + root.nomall2 + " (r0, les trois ou aucune)"
            kind: "decimal"
            optional: true
            shortName: "Fréquence initiale de " + root.nomall2 + "//\u2060" + root.nomall2
            example: "0.5"
            text: root.r0
            onEdited: root.r0 = text
        }
    ]
}
