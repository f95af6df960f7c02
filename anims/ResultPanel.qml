import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

// The frame both results panels share: the title "Résultats" and the header
// of the initial and final generation columns. The items declared inside
// (headings, ResultRows, notes) follow in the same column, `spacing` apart;
// those given as `lead` come between the title and the header.
// The program calls announce() after each run: the lines that have a
// `spokenText` are then told to a screen reader, in order, as a notification.
// The first line takes the keyboard focus when the panel gets it.
// Lines taller together than the panel first take a smaller type, down to a
// unit of 10 pixels, so that they fit; taller still, they scroll, with a
// scroll bar in the panel's right margin: the line that takes the focus comes
// into view, and Page Up/Down, Home and End scroll. Lines that fit are laid
// out as if there were nothing to scroll.
PanelFrame {
    id: panel

    property alias spacing: column.spacing
    // The heading of the final column: the generation its values describe.
    property string finalHeading: "Génération finale"
    default property alias rows: column.data
    property alias lead: leadColumn.data

    // Darker than olive, so that white text keeps a contrast of 4.5:1.
    color: "#6b6b00"

    // The results in one sentence, line after line.
    function summary() {
        const parts = []
        const gather = items => {
            for (let i = 0; i < items.length; ++i) {
                const item = items[i]
                if (item === leadColumn)
                    gather(item.children)
                else if (item.visible && item.spokenText !== undefined && item.spokenText !== "")
                    parts.push(item.spokenText)
            }
        }
        gather(column.children)
        return parts.join(" ; ")
    }

    // Scrolls the lines so that `item`, one of them, is in view.
    function show(item) {
        const top = item.mapToItem(column, 0, 0).y
        if (top < view.contentY)
            view.scrollTo(top - u * 0.3)
        else if (top + item.height > view.contentY + view.height)
            view.scrollTo(top + item.height + u * 0.3 - view.height)
    }

    // The item with the keyboard focus, brought into view when it is one of the lines.
    readonly property Item focusedItem: Window.activeFocusItem
    onFocusedItemChanged: {
        for (let item = focusedItem; item; item = item.parent) {
            if (item === column) {
                show(focusedItem)
                return
            }
        }
    }

    // The smallest unit the lines shrink to before they scroll.
    readonly property real smallestUnit: 10
    // The lines' height as last laid out, and the shrink it was laid out at.
    property real laidOutHeight: 0
    property real laidOutShrink: 1

    // Shrinks the unit while the lines are taller than the panel, and lets it
    // grow back once they are well shorter, from the height they were last
    // laid out at: their height follows the unit. The margin between the two
    // keeps a wrapped line from making it swing.
    function refit() {
        if (view.height <= 0 || laidOutHeight <= 0)
            return
        const ratio = laidOutHeight / view.height
        const natural = u * shrink  // the unit unshrunk
        let wanted = laidOutShrink
        if (ratio > 1.001)
            wanted = laidOutShrink * ratio
        else if (ratio < 0.85)
            wanted = laidOutShrink * ratio / 0.95
        wanted = Math.max(1, Math.min(wanted, natural / smallestUnit))
        if (Math.abs(wanted - shrink) > 0.005 * shrink)
            shrink = wanted
    }

    function announce() {
        const text = summary()
        if (text === "")
            return
        announcer.visible = false
        announcer.Accessible.name = "Résultats : " + text
        announcer.visible = true
    }

    // Shown afresh at each announce(): screen readers speak a notification as it appears.
    Item {
        id: announcer
        visible: false
        width: 1
        height: 1
        Accessible.role: Accessible.Notification
    }

    Flickable {
        id: view

        readonly property bool scrolls: column.implicitHeight > height + 1

        function scrollTo(y) {
            contentY = Math.max(0, Math.min(y, contentHeight - height))
        }

        anchors.fill: parent
        onHeightChanged: Qt.callLater(panel.refit)
        contentWidth: width
        contentHeight: column.height
        interactive: scrolls
        // Only while scrolling, so that a focus frame may pass the edges otherwise.
        clip: scrolls
        boundsBehavior: Flickable.StopAtBounds
        // Keys the focused line leaves unused reach the lines.
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_PageUp)
                scrollTo(contentY - height * 0.9)
            else if (event.key === Qt.Key_PageDown)
                scrollTo(contentY + height * 0.9)
            else if (event.key === Qt.Key_Home)
                scrollTo(0)
            else if (event.key === Qt.Key_End)
                scrollTo(contentHeight)
            else
                return
            event.accepted = true
        }
        ScrollBar.vertical: bar

        ColumnLayout {
            id: column
            width: view.width
            onImplicitHeightChanged: {
                panel.laidOutHeight = implicitHeight
                panel.laidOutShrink = panel.shrink
                Qt.callLater(panel.refit)
            }
            // The panel's height when the lines fit in it, theirs otherwise.
            height: Math.max(view.height, implicitHeight)
            spacing: panel.u * 0.2

            Text {
                Layout.fillWidth: true
                text: "Résultats"
                // Where the keyboard focus lands in the panel; Tab then reads line after line.
                focus: true
                activeFocusOnTab: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: panel.u * 1.3
                font.bold: true
                Keys.onDownPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)

                FocusRing { unit: panel.u }
            }
            ColumnLayout {
                id: leadColumn
                Layout.fillWidth: true
                Layout.fillHeight: false
                spacing: column.spacing
                visible: children.length > 0
            }
            ResultRow {
                unit: panel.u
                header: true
                initialValue: "Génération initiale"
                finalValue: panel.finalHeading
            }
        }
    }

    // In the margin right of the lines, so that it takes no room from them.
    ScrollBar {
        id: bar
        objectName: "resultScrollBar"
        Accessible.name: "Défilement des résultats"
        anchors.left: view.right
        anchors.leftMargin: panel.u * 0.1
        anchors.top: view.top
        anchors.bottom: view.bottom
        width: panel.u * 0.6
        padding: panel.u * 0.08
        policy: view.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        visible: view.scrolls
        contentItem: Rectangle {
            objectName: "resultScrollHandle"
            implicitWidth: panel.u * 0.44
            radius: width / 2
            color: bar.pressed ? "#f4c542" : "#fff3b0"
        }
        background: Rectangle {
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.3)
        }
    }
}
