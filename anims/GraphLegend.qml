import QtQuick

// "How to read the graph": the part that both text panels share. Its texts
// are ReadableTexts; `focused` tells the page which one took the focus.
Column {
    id: legend

    property real unit: 14
    // Entries of the window's own after the curves', as {colour, thickness, text}.
    property var extraEntries: []

    signal focused(Item item)

    spacing: unit * 0.4

    ReadableText {
        width: legend.width
        unit: legend.unit
        heading: true
        onActiveFocusChanged: if (activeFocus) legend.focused(this)
        text: "Lire le graphique"
        color: "#ffd27a"
        font.pixelSize: legend.unit * 1.05
        font.bold: true
    }
    ReadableText {
        width: legend.width
        unit: legend.unit
        onActiveFocusChanged: if (activeFocus) legend.focused(this)
        text: "La courbe donne la fréquence de l'allèle\u00a01, en %, au fil des générations."
        color: "#eeeeee"
        font.pixelSize: legend.unit
        lineHeight: 1.1
    }
    Repeater {
        model: [
            { colour: "#ff3030", thickness: 0.3, text: "en rouge (en blanc sur fond noir), la dernière courbe calculée ;" },
            { colour: "#a0a0a0", thickness: 0.12,
              text: "en gris, jusqu'à dix courbes précédentes" + (legend.extraEntries.length > 0 ? " ;" : ".") }
        ].concat(legend.extraEntries)
        Row {
            spacing: legend.unit * 0.5
            Rectangle {
                // Level with the first line of its caption; the newest curve's
                // sample is thicker, as on the graph ("Trait épais").
                y: legend.unit * 0.7 - height / 2
                width: legend.unit * 1.6
                height: Math.max(1, legend.unit * modelData.thickness)
                color: modelData.colour
            }
            ReadableText {
                width: legend.width - legend.unit * 2.1
                unit: legend.unit
                onActiveFocusChanged: if (activeFocus) legend.focused(this)
                text: modelData.text
                color: "#eeeeee"
                font.pixelSize: legend.unit
            }
        }
    }
    ReadableText {
        width: legend.width
        unit: legend.unit
        onActiveFocusChanged: if (activeFocus) legend.focused(this)
        text: "Le menu « Affichage » change le fond et l'épaisseur du trait, "
              + "montre ou cache les anciennes courbes, et peut toutes les effacer."
        color: "#eeeeee"
        font.pixelSize: legend.unit
        lineHeight: 1.1
    }
}
