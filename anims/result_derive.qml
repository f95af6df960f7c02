import QtQuick
import QtQuick.Layouts
import "numbertext.js" as NumberText

// Results panel of the genetic-drift window. The program writes every
// result as text into the root's string properties: the genotype labels
// (nom11, nom12, nom22), the genotype frequencies before (fi…) and after
// (ff…) the run, dispa, the sentence telling when an allele disappeared
// (ending ", puis est revenu." when migration or mutation brought it back),
// arrivee, the sentence telling when an allele absent at the start came
// (optional: the loss sentence alone counts that start as a loss undone),
// bilan, the tally of a launch of several populations, with its three counts
// nbfixe, nbperdu and nbpresent; genff, the generation ff… describe; and
// pfixe, the probability that allele 1 is one day fixed (empty under mutation),
// pfixeexact "1" when it is the model's exact value, "0" for Kimura's approximation;
// freq1 and freq2, the allele frequencies of the last population at genfreq,
// the last generation the graph shows, told first; graine, the seed the
// launch was drawn from (empty without one); fst, the F_ST among the
// launch's populations at genfreq (empty for one population), and ne, the
// harmonic mean of the sizes drawn (empty at a constant size); d, h and r,
// the genotype frequencies observed among the individuals of the last
// population at genfreq (empty when not published), and hw, whether they
// depart from Hardy-Weinberg (a French sentence). wf exists only to be
// emptied by the reset. An empty value shows nothing. Numbers come with '.'
// and are shown with a decimal comma, each to the digits that mean
// something: frequencies to the thousandth, pfixe as a percentage, ne to the
// tenth. With the observed genotypes shown, the table of p², 2pq, q² is
// said to be Hardy–Weinberg's proportions, not what the individuals are.
ResultPanel {
    id: root

    property string nom11
    property string nom12
    property string nom22
    property string dispa
    property string bilan
    property string fi11
    property string fi12
    property string fi22
    property string ff11
    property string ff12
    property string ff22
    property string wf
    property string nbfixe
    property string nbperdu
    property string nbpresent
    property string genff

    // Generation 100 said to lie beyond a shorter graph.
    finalHeading: genff === "" ? "Génération finale"
                  : "Génération " + genff + (beyondGraph(genff) ? " (hors graphique)" : "")
    property string pfixe
    property string freq1
    property string freq2
    property string genfreq
    property string pfixeexact
    property string graine
    property string fst
    property string ne
    property string d
    property string h
    property string r
    property string hw

    // True when generation `g` (text) lies after the graph's last one.
    function beyondGraph(g) {
        return genfreq !== "" && g !== "" && Number(g) > Number(genfreq)
    }
    // The generation dispa names, "" if none.
    readonly property string lossGeneration: {
        const found = /(\d+)ème génération/.exec(dispa)
        return found ? found[1] : ""
    }

    signal fsCommand(string command, string args)

    spacing: root.u * 0.25
    // Smaller type while the tally's long sentence needs the room.
    unitsHigh: bilan === "" ? 24 : 29

    ResultHeading {
        unit: root.u
        text: root.d === "" ? "Fréquences des génotypes" : "Proportions de Hardy–Weinberg (p², 2pq, q²)"
    }
    ResultRow {
        unit: root.u; growth: 1.6; label: root.nom11
        initialValue: NumberText.shown(root.fi11); finalValue: NumberText.shown(root.ff11)
    }
    ResultRow {
        unit: root.u; growth: 1.6; label: root.nom12
        initialValue: NumberText.shown(root.fi12); finalValue: NumberText.shown(root.ff12)
    }
    ResultRow {
        unit: root.u; growth: 1.6; label: root.nom22
        initialValue: NumberText.shown(root.fi22); finalValue: NumberText.shown(root.ff22)
    }

    // A sentence in a box of its own, shown once it has a text.
    // (An inline component does not see the document's ids: it takes the unit.)
    component Sentence: Rectangle {
        id: box
        property alias text: sentence.text
        property real unit: 14
        readonly property string spokenText: text

        Layout.fillWidth: true
        implicitHeight: sentence.implicitHeight + unit * 0.5
        visible: text !== ""
        radius: unit * 0.4
        color: Qt.rgba(0, 0, 0, 0.22)
        border.color: "#fff3b0"
        activeFocusOnTab: visible
        Accessible.role: Accessible.Paragraph
        Accessible.name: text
        Keys.onDownPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
        Keys.onUpPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)

        FocusRing { unit: box.unit }

        Text {
            id: sentence
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: unit * 0.6
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: "white"
            font.pixelSize: unit * 1.05
        }
    }

    property string arrivee
    // The loss, told "hors graphique" when it happened after the graph's end,
    // then the arrival of an allele absent at the start.
    readonly property string lossText: [dispa === "" ? "" : (beyondGraph(lossGeneration) ? dispa.replace(/\.$/, " (hors graphique).") : dispa),
                                        arrivee].filter(part => part !== "").join(" ")

    // The last population first: what the graph ends on and its loss, before
    // the table of generation 100.
    lead: Sentence {
        unit: root.u
        text: root.freq1 === "" ? ""
              : "Fin de la dernière courbe (génération " + root.genfreq + ")\u00a0: allèle\u00a01 à "
                + NumberText.shown(root.freq1, 3, true) + ", allèle\u00a02 à " + NumberText.shown(root.freq2, 3, true) + "." + (root.lossText === "" ? "" : " " + root.lossText)
    }

    // The theory's forecast, then the tally of all.
    Sentence {
        unit: root.u
        Layout.topMargin: root.u * 0.6
        text: root.pfixe === "" ? ""
              : "Probabilité de fixation de l'allèle\u00a01 ("
                + (root.pfixeexact === "1" ? "théorie exacte"
                   : root.pfixeexact === "0" ? "approximation de Kimura" : "théorie")
                + ")\u00a0: " + NumberText.shownPercent(root.pfixe)
    }
    Sentence { unit: root.u; Layout.topMargin: root.u * 0.3; text: root.freq1 === "" ? root.lossText : "" }
    Sentence { unit: root.u; Layout.topMargin: root.u * 0.3; text: root.bilan }
    Sentence {
        unit: root.u
        Layout.topMargin: root.u * 0.3
        text: root.graine === "" ? "" : "Graine\u00a0: " + root.graine + " (la même graine redonne les mêmes courbes)"
    }
    Sentence {
        unit: root.u
        Layout.topMargin: root.u * 0.3
        text: (root.fst === "" ? "" : "F_ST entre les populations (génération " + root.genfreq + ")\u00a0: " + NumberText.shown(root.fst, 3, true))
              + (root.fst !== "" && root.ne !== "" ? " ; " : "")
              + (root.ne === "" ? "" : "effectif efficace N_e (moyenne harmonique des effectifs)\u00a0: " + NumberText.shown(root.ne, 1))
    }
    Sentence {
        unit: root.u
        text: root.d === "" ? ""
              : "Génotypes observés (génération " + root.genfreq + ")\u00a0: D = " + NumberText.shown(root.d, 3, true)
                + ", H = " + NumberText.shown(root.h, 3, true) + ", R = " + NumberText.shown(root.r, 3, true)
    }
    Sentence {
        unit: root.u
        text: root.hw
    }
    Item { Layout.fillHeight: true }
}
