import QtQuick

// "How to read the graph": the part that both text panels share.
Column {
    id: legend

    property real unit: 14

    spacing: unit * 0.4

    Text {
        width: legend.width
        text: "Lire le graphique"
        textFormat: Text.PlainText
        color: "#ffd27a"
        font.pixelSize: legend.unit * 1.05
        font.bold: true
    }
    Text {
        width: legend.width
        text: "La courbe donne la fréquence de l'allèle\u00a01, en %, au fil des générations."
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: "#eeeeee"
        font.pixelSize: legend.unit
        lineHeight: 1.1
    }
    Repeater {
        model: [
            { colour: "#ff3030", text: "en rouge (en blanc sur fond noir), la dernière courbe calculée ;" },
            { colour: "#a0a0a0", text: "en gris, jusqu'à dix courbes précédentes." }
        ]
        Row {
            spacing: legend.unit * 0.5
            Rectangle {
                // Level with the first line of its caption.
                y: legend.unit * 0.6
                width: legend.unit * 1.6
                height: Math.max(2, legend.unit * 0.22)
                color: modelData.colour
            }
            Text {
                width: legend.width - legend.unit * 2.1
                text: modelData.text
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: "#eeeeee"
                font.pixelSize: legend.unit
            }
        }
    }
    Text {
        width: legend.width
        text: "Le menu « Affichage » change le fond et l'épaisseur du trait, "
              + "montre ou cache les anciennes courbes, et peut toutes les effacer."
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: "#eeeeee"
        font.pixelSize: legend.unit
        lineHeight: 1.1
    }
}
