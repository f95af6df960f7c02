import QtQuick
import QtQml.Models
import QtQuick.Layouts

// The frame both control panels share: a title, two boxes of fields side by
// side, then the buttons "Lancer", the switch to the other window and
// "À propos". The first field of the left box has the keyboard focus; Tab
// goes through the fields, then the buttons. "Lancer", or Return or Enter in
// a field, emits `command("lancer")` once every number field holds a number
// the program reads; otherwise the fields that do not are marked, the hint
// of the first is shown and its field takes the focus (its box opened), and
// nothing is emitted. The other buttons emit "bascule" and "auteur". The document forwards `command` as its fsCommand. Optional
// `extraFields` live in a third box that takes the place of the two while it
// is open; a button above the others opens and closes it, and says closed
// what its fields hold (`extraSummary`). Further optional boxes
// (`moreBoxes`, OptionalBox items) each have a button of their own after
// that one; one box at most is open at a time.
PanelFrame {
    id: panel

    property alias title: heading.text
    // Caption of the button to the other window.
    property alias switchCaption: switchButton.text
    property alias leftTitle: leftBox.title
    property alias leftFields: leftBox.fields
    property alias rightTitle: rightBox.title
    property alias rightFields: rightBox.fields
    // The longest value a field of each box is meant to take.
    property alias leftLongestValue: leftBox.longestValue
    property alias rightLongestValue: rightBox.longestValue
    property alias extraTitle: extraBox.title
    property alias extraFields: extraBox.fields
    property alias extraLongestValue: extraBox.longestValue
    // How many columns the third box lays its fields out in.
    property alias extraColumns: extraBox.columns
    property string extraSummary
    property bool extraOpen: false
    // Further optional boxes, OptionalBox items, in the order of their buttons.
    property alias moreBoxes: moreModel.children
    // True while one of `moreBoxes` is open.
    readonly property bool moreOpen: {
        for (let i = 0; i < moreBoxes.length; ++i) {
            if (moreBoxes[i].open)
                return true
        }
        return false
    }

    signal command(string name)

    // Every box of fields, in the order of the checks: the columns, then the optional boxes.
    function boxes() {
        const all = [leftBox, rightBox, extraBox]
        for (let i = 0; i < moreBoxes.length; ++i)
            all.push(moreBoxes[i])
        return all
    }

    // Shows `box` (an optional box) in place of the columns, or the columns
    // when `box` is one of them; every other optional box closes.
    function showBox(box) {
        extraOpen = box === extraBox
        for (let i = 0; i < moreBoxes.length; ++i)
            moreBoxes[i].open = moreBoxes[i] === box
    }

    // Sends "lancer" unless a number field holds a text the program would refuse.
    function launch() {
        let refused = null
        for (const box of boxes()) {
            for (let i = 0; i < box.fields.length; ++i) {
                const field = box.fields[i]
                if (!field.check() && !refused) {
                    refused = field
                    showBox(box)
                }
            }
        }
        if (refused)
            refused.focusText()
        else
            command("lancer")
    }

    // The hint of the first field marked, in the order of the boxes; "" when none is.
    function firstProblem() {
        for (const box of boxes()) {
            for (let i = 0; i < box.fields.length; ++i) {
                if (box.fields[i].problem !== "")
                    return box.fields[i].problem
            }
        }
        return ""
    }

    // Each further box's button takes a row of its own, while there is room.
    unitsHigh: boxButtons.columns > 1 ? 22 : 22 + 2.4 * moreModel.count
    color: "#008080"
    onExtraOpenChanged: if (extraOpen) showBox(extraBox)

    ColumnLayout {
        anchors.fill: parent
        spacing: panel.u * 0.5

        Text {
            id: heading
            Layout.fillWidth: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: panel.u * 1.3
            font.bold: true
            elide: Text.ElideRight
        }

        Item {
            id: columns
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !panel.extraOpen && !panel.moreOpen

            readonly property real gap: panel.u * 0.8

            FieldGroup {
                id: leftBox
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: (columns.width - columns.gap) * 0.5
                unit: panel.u
                focusFirst: true
                onAccepted: panel.launch()
            }
            FieldGroup {
                id: rightBox
                anchors.left: leftBox.right
                anchors.leftMargin: columns.gap
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                unit: panel.u
                hint: "Touche Entrée\u00a0: lancer la simulation"
                onAccepted: panel.launch()
            }
        }

        FieldGroup {
            id: extraBox
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: panel.extraOpen
            unit: panel.u
            hint: "Touche Entrée\u00a0: lancer la simulation"
            onAccepted: panel.launch()
        }

        // The further boxes, laid out here, one shown at a time.
        Repeater {
            model: ObjectModel { id: moreModel }
            onItemAdded: (index, box) => {
                box.unit = Qt.binding(() => panel.u)
                box.hint = "Touche Entrée\u00a0: lancer la simulation"
                box.accepted.connect(panel.launch)
                box.openChanged.connect(() => {
                    if (box.open)
                        panel.showBox(box)
                })
            }
        }
        // The buttons of the optional boxes, one under the other; side by side
        // when the panel is too short for that at its smallest type. (In an
        // item of their own, as the buttons below, for Qt 6.4's nested layouts.)
        Item {
            Layout.fillWidth: true
            implicitHeight: boxButtons.implicitHeight
            visible: extraBox.fields.length > 0 || moreModel.count > 0

            GridLayout {
                id: boxButtons
                anchors.fill: parent
                columns: moreModel.count > 0 && panel.height < (22 + 2.4 * moreModel.count) * 8 ? 1 + moreModel.count : 1
                rowSpacing: panel.u * 0.5
                columnSpacing: panel.u * 0.4

                // Its summary shortened to whole words; the open box shows every value.
                PanelButton {
                    Layout.fillWidth: true
                    implicitWidth: panel.u * 4
                    visible: extraBox.fields.length > 0
                    wholeWords: true
                    unit: panel.u * 0.9
                    text: panel.extraOpen ? "\u25c2 Retour aux autres réglages"
                                          : "\u25b8 " + extraBox.title + "\u00a0: " + panel.extraSummary
                    onClicked: panel.extraOpen = !panel.extraOpen
                }

                // Their buttons, like the first box's.
                Repeater {
                    model: moreModel.count
                    PanelButton {
                        required property int index
                        readonly property var box: moreModel.get(index)

                        Layout.fillWidth: true
                        implicitWidth: panel.u * 4
                        wholeWords: true
                        unit: panel.u * 0.9
                        text: box.open ? "\u25c2 Retour aux autres réglages" : "\u25b8 " + box.title + "\u00a0: " + box.summary
                        onClicked: box.open = !box.open
                    }
                }
            }
        }

        // What to write in the first field marked. Its field carries it too
        // (read with the field's name when it takes the focus).
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: numberHint.implicitHeight + panel.u * 0.3
            visible: numberHint.text !== ""
            radius: panel.u * 0.3
            color: "#fff4c7"
            border.color: "#c62828"
            border.width: 2

            Text {
                id: numberHint
                anchors.fill: parent
                anchors.leftMargin: panel.u * 0.4
                anchors.rightMargin: panel.u * 0.4
                verticalAlignment: Text.AlignVCenter
                text: panel.firstProblem()
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
                textFormat: Text.PlainText
                color: "#5c1010"
                font.pixelSize: panel.u * 0.8
                wrapMode: Text.WordWrap
            }
        }

        // The buttons are laid out in an item of their own, not directly in the
        // column: Qt 6.4 can leave a layout nested in another with its buttons'
        // old widths once the unit changes.
        Item {
            Layout.fillWidth: true
            implicitHeight: buttons.implicitHeight

            RowLayout {
                id: buttons
                anchors.fill: parent
                spacing: panel.u * 0.6

                PanelButton {
                    unit: panel.u
                    primary: true
                    text: "Lancer"
                    onClicked: panel.launch()
                }
                Item { Layout.fillWidth: true }
                PanelButton {
                    id: switchButton
                    unit: panel.u
                    onClicked: panel.command("bascule")
                }
                PanelButton {
                    unit: panel.u
                    text: "À propos"
                    onClicked: panel.command("auteur")
                }
            }
        }
    }
}
