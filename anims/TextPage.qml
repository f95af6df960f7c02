import QtQuick
import QtQuick.Controls.Basic

// The body of a text panel: a title and a few paragraphs on the model, then
// how to read the graph. Side by side when the panel is wide, one under the
// other otherwise; the page scrolls when it does not fit, with a scroll bar
// that stands out on black. The title and every paragraph are accessible texts
// in reading order; when the panel has the keyboard focus, Tab or the arrow
// keys go from one to the next and the page scrolls to show it, and Page
// Up/Down, Space, Home and End scroll the page.
Item {
    id: page

    property string title
    property var paragraphs: []
    property alias legendEntries: legend.extraEntries
    property real unit: 14

    readonly property bool wide: width >= height * 1.6

    // Scrolls the page so that `item`, one of its texts, is in view.
    function show(item) {
        const top = item.mapToItem(view.contentItem, 0, 0).y
        if (top < view.contentY)
            view.contentY = Math.max(0, top - unit * 0.3)
        else if (top + item.height > view.contentY + view.height)
            view.contentY = Math.max(0, Math.min(top + item.height + unit * 0.3 - view.height,
                                                 view.contentHeight - view.height))
    }

    Flickable {
        id: view

        readonly property real gap: page.unit * 0.9
        // Room kept on the right for the scroll bar.
        readonly property real usable: width - page.unit * 1.2
        // True while one of the page's texts has the keyboard.
        readonly property bool reading: {
            for (let item = Window.activeFocusItem; item; item = item.parent)
                if (item === view)
                    return true
            return false
        }

        anchors.fill: parent
        contentWidth: width
        contentHeight: page.wide ? Math.max(story.height, legendBox.height)
                                 : story.height + gap + legendBox.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        function scrollTo(y) {
            contentY = Math.max(0, Math.min(y, contentHeight - height))
        }
        // Keys the focused text leaves unused reach the page.
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_PageUp)
                scrollTo(contentY - height * 0.9)
            else if (event.key === Qt.Key_PageDown || event.key === Qt.Key_Space)
                scrollTo(contentY + height * 0.9)
            else if (event.key === Qt.Key_Home)
                scrollTo(0)
            else if (event.key === Qt.Key_End)
                scrollTo(contentHeight)
            else
                return
            event.accepted = true
        }

        ScrollBar.vertical: ScrollBar {
            id: bar
            objectName: "textScrollBar"
            Accessible.name: "Défilement du texte"
            policy: view.contentHeight > view.height + 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            width: page.unit * 0.9
            padding: page.unit * 0.15
            // Light on the black panel, brighter while the panel has the keyboard.
            contentItem: Rectangle {
                objectName: "textScrollHandle"
                implicitWidth: page.unit * 0.6
                radius: width / 2
                color: view.reading || bar.pressed ? "#f4c542" : "#8fe3d3"
            }
            background: Rectangle {
                radius: width / 2
                color: Qt.rgba(1, 1, 1, 0.18)
            }
        }

        Column {
            id: story
            width: page.wide ? (view.usable - view.gap) * 0.58 : view.usable
            spacing: page.unit * 0.55

            ReadableText {
                width: story.width
                unit: page.unit
                heading: true
                focus: true
                text: page.title
                color: "#8fe3d3"
                font.pixelSize: page.unit * 1.35
                font.bold: true
                onActiveFocusChanged: if (activeFocus) page.show(this)
            }
            Repeater {
                model: page.paragraphs
                ReadableText {
                    width: story.width
                    unit: page.unit
                    text: modelData
                    color: "#eeeeee"
                    font.pixelSize: page.unit
                    lineHeight: 1.1
                    onActiveFocusChanged: if (activeFocus) page.show(this)
                }
            }
        }

        Rectangle {
            id: legendBox

            readonly property real inset: page.wide ? page.unit * 0.7 : 0

            x: page.wide ? story.width + view.gap : 0
            y: page.wide ? page.unit * 0.4 : story.height + view.gap
            width: page.wide ? view.usable - story.width - view.gap : view.usable
            height: legend.height + 2 * inset
            radius: page.unit * 0.4
            color: page.wide ? Qt.rgba(1, 1, 1, 0.07) : "transparent"

            GraphLegend {
                id: legend
                onFocused: item => page.show(item)
                x: legendBox.inset
                y: legendBox.inset
                width: legendBox.width - 2 * legendBox.inset
                unit: page.unit
            }
        }
    }
}
