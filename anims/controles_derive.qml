import QtQuick
import "numbertext.js" as NumberText

// Control panel of the genetic-drift window. The program reads the
// parameters of a run from the root's string properties; a field edit
// updates its property and a value the program writes shows in its field.
// Commands: "lancer" (Lancer, or Return in a field, once every number field
// holds a number the program reads), "bascule" (to the selection window),
// "auteur" (About window).
ControlPanel {
    id: root

    property string nomall1: "A"
    property string nomall2: "a"
    property string nbgen: "100"
    property string effectif: "50"
    property string f0: "0.5"
    // How many populations one launch runs side by side; the last ten fill the memory rows.
    property string nbpop: "1"
    // Selection and mutation, optional: fitnesses of the three genotypes and
    // mutation rates per gene and per generation, allele 1 -> 2 and 2 -> 1.
    property string w11: "1"
    property string w12: "1"
    property string w22: "1"
    property string mu12: "0"
    property string mu21: "0"
    // Optional seed (1 to 999 999 999): the same seed replays the same
    // histories; blank, every launch draws a new one.
    property string graine: ""
    // Optional mating system: consang, the chance F that an individual's two
    // genes are identical by descent; autof, the share s of individuals born
    // of self-fertilisation (0 to 1 each, not both above 0).
    property string consang: "0"
    property string autof: "0"
    // Optional migration: the rate m (0 to 1) and, for a mainland, the
    // frequency of allele 1 in it; blank, the populations of the launch
    // exchange genes among themselves (islands).
    property string migration: ""
    property string psource: ""
    // Optional sizes, 1 to 10 000 000: a bottleneck of size goulot from
    // generation debutgoulot for dureegoulot generations (1 and 1 when
    // blank); a founder event, fondateurs at generation 1 growing by
    // croissance % a generation up to effectif; or effectifs, the size of
    // each generation from the first, listed. Blank, the size stays effectif.
    property string goulot: ""
    property string debutgoulot: ""
    property string dureegoulot: ""
    property string fondateurs: ""
    property string croissance: ""
    property string effectifs: ""

    // What the migration and size fields hold, in a few words, worded as the
    // graph's caption words them and with decimal commas.
    function migrationAndSizesSummary() {
        const given = text => text.trim() !== ""
        const n = text => NumberText.shown(text.trim())
        const parts = []
        if (given(migration))
            parts.push("migration " + n(migration) + (given(psource) ? " (source " + n(psource) + ")" : " entre les populations"))
        if (given(fondateurs))
            parts.push("fondateurs " + n(fondateurs)
                       + (given(croissance) ? " (+" + n(croissance) + "\u00a0% par génération)" : ""))
        if (given(goulot)) {
            const first = given(debutgoulot) ? Number(debutgoulot) : 1
            const last = first + (given(dureegoulot) ? Number(dureegoulot) : 1) - 1
            parts.push("goulot " + n(goulot) + (Number.isInteger(last) && last > first
                                                  ? " aux générations " + first + " à " + last
                                                  : " à la génération " + (given(debutgoulot) ? n(debutgoulot) : "1")))
        }
        if (given(effectifs))
            parts.push("effectifs " + effectifs.trim())
        return parts.length === 0 ? "sans migration, effectif constant" : parts.join(" ; ")
    }

    // What the mating fields hold: "consanguinité 0,25", "au hasard".
    function matingSummary() {
        const parts = []
        if (Number(consang) > 0)
            parts.push("consanguinité " + NumberText.shown(consang.trim()))
        if (Number(autof) > 0)
            parts.push("autofécondation " + NumberText.shown(autof.trim()))
        return parts.length === 0 ? "au hasard" : parts.join(" ; ")
    }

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
            kind: "decimal"
            shortName: "Fréquence initiale"
            example: "0.5"
            text: root.f0
            onEdited: root.f0 = text
        }
    ]

    rightTitle: "Population"
    rightLongestValue: "10000000"
    rightFields: [
        PanelField {
            label: "Effectif de la population\u00a0N"
            kind: "integer"
            shortName: "Effectif de la population"
            example: "50"
            text: root.effectif
            onEdited: root.effectif = text
        },
        PanelField {
            label: "Générations affichées (1\u00a0à\u00a0200)"
            kind: "integer"
            shortName: "Générations affichées"
            example: "100"
            text: root.nbgen
            onEdited: root.nbgen = text
        },
        PanelField {
            label: "Nombre de populations (1\u00a0à\u00a01000)"
            kind: "integer"
            optional: true
            shortName: "Nombre de populations"
            example: "10"
            text: root.nbpop
            onEdited: root.nbpop = text
        }
    ]

    extraTitle: "Sélection et mutation (facultatif)"
    extraLongestValue: "0.9995"
    extraColumns: 2
    extraSummary: [root.w11, root.w12, root.w22].map(w => NumberText.shown(w.trim())).join(" ; ")
                  + " ; mutation " + NumberText.shown(root.mu12.trim()) + " ; " + NumberText.shown(root.mu21.trim())
                  + (root.graine.trim() === "" ? "" : " ; graine " + root.graine.trim())
    extraFields: [
        PanelField {
            label: "Valeur sélective " + root.nomall1 + "//\u2060" + root.nomall1
            kind: "decimal"
            optional: true
            example: "0.9"
            text: root.w11
            onEdited: root.w11 = text
        },
        PanelField {
            label: "Valeur sélective " + root.nomall1 + "//\u2060" + root.nomall2
            kind: "decimal"
            optional: true
            example: "0.9"
            text: root.w12
            onEdited: root.w12 = text
        },
        PanelField {
            label: "Valeur sélective " + root.nomall2 + "//\u2060" + root.nomall2
            kind: "decimal"
            optional: true
            example: "0.9"
            text: root.w22
            onEdited: root.w22 = text
        },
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
            label: "Graine (facultatif)"
            kind: "whole"
            optional: true
            shortName: "Graine"
            example: "4821"
            text: root.graine
            onEdited: root.graine = text
        }
    ]

    moreBoxes: [
        OptionalBox {
            title: "Migration et effectifs (facultatif)"
            summary: root.migrationAndSizesSummary()
            columns: 2
            longestValue: "10000000"

            PanelField {
                label: "Taux de migration m (0\u00a0à\u00a01)"
                kind: "decimal"
                optional: true
                shortName: "Taux de migration"
                example: "0.01"
                text: root.migration
                onEdited: root.migration = text
            }
            PanelField {
                label: "Fréquence de la source (vide\u00a0: îles)"
                kind: "decimal"
                optional: true
                shortName: "Fréquence de la source"
                example: "0.5"
                text: root.psource
                onEdited: root.psource = text
            }
            PanelField {
                label: "Fondateurs (N à la génération\u00a01)"
                kind: "integer"
                optional: true
                shortName: "Fondateurs"
                example: "20"
                text: root.fondateurs
                onEdited: root.fondateurs = text
            }
            PanelField {
                label: "Croissance (% par génération)"
                kind: "decimal"
                optional: true
                shortName: "Croissance"
                example: "5"
                text: root.croissance
                onEdited: root.croissance = text
            }
            PanelField {
                label: "Effectif du goulot"
                kind: "integer"
                optional: true
                shortName: "Effectif du goulot"
                example: "11"
                text: root.goulot
                onEdited: root.goulot = text
            }
            PanelField {
                label: "Début du goulot (génération)"
                kind: "integer"
                optional: true
                shortName: "Début du goulot"
                example: "5"
                text: root.debutgoulot
                onEdited: root.debutgoulot = text
            }
            PanelField {
                label: "Durée du goulot (générations)"
                kind: "integer"
                optional: true
                shortName: "Durée du goulot"
                example: "3"
                text: root.dureegoulot
                onEdited: root.dureegoulot = text
            }
            PanelField {
                label: "Effectifs par génération (liste)"
                kind: "sizes"
                optional: true
                shortName: "Effectifs par génération"
                text: root.effectifs
                onEdited: root.effectifs = text
            }
        },
        OptionalBox {
            title: "Croisements (facultatif)"
            summary: root.matingSummary()
            longestValue: "0.9995"

            PanelField {
                label: "Consanguinité F (0\u00a0à\u00a01)"
                kind: "decimal"
                optional: true
                shortName: "Consanguinité"
                example: "0.25"
                text: root.consang
                onEdited: root.consang = text
            }
                PanelField {
                label: "Taux d'autofécondation s (0\u00a0à\u00a01)"
                kind: "decimal"
                optional: true
                shortName: "Taux d'autofécondation"
                example: "0.5"
                text: root.autof
                onEdited: root.autof = text
            }
        }
    ]
}
