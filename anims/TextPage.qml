import QtQuick
import QtQuick.Controls.Basic

// The body of a text panel: a title and a few paragraphs on the model, then
// how to read the graph. Side by side when the panel is wide, one under the
// other otherwise; the page scrolls when it does not fit, with a scroll bar
// that stands out on black and with the keyboard (arrows, Page Up/Down, Home,
// End) once the panel has the focus.
Item {
    id: page

    property string title
    property var paragraphs: []
    property real unit: 14

    readonly property bool wide: width >= height * 1.6

    Flickable {
        id: view

        readonly property real gap: page.unit * 0.9
        // Room kept on the right for the scroll bar.
        readonly property real usable: width - page.unit * 1.2
        readonly property real step: page.unit * 2

        anchors.fill: parent
        contentWidth: width
        contentHeight: page.wide ? Math.max(story.height, legendBox.height)
                                 : story.height + gap + legendBox.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        focus: true
        activeFocusOnTab: true

        function scrollTo(y) {
            contentY = Math.max(0, Math.min(y, contentHeight - height))
        }
        Keys.onUpPressed: scrollTo(contentY - step)
        Keys.onDownPressed: scrollTo(contentY + step)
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
            policy: view.contentHeight > view.height + 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            width: page.unit * 0.9
            padding: page.unit * 0.15
            // Light on the black panel, brighter while the panel has the keyboard.
            contentItem: Rectangle {
                objectName: "textScrollHandle"
                implicitWidth: page.unit * 0.6
                radius: width / 2
                color: view.activeFocus || bar.pressed ? "#f4c542" : "#8fe3d3"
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

            Text {
                width: story.width
                text: page.title
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: "#8fe3d3"
                font.pixelSize: page.unit * 1.35
                font.bold: true
            }
            Repeater {
                model: page.paragraphs
                Text {
                    width: story.width
                    text: modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: "#eeeeee"
                    font.pixelSize: page.unit
                    lineHeight: 1.1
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
                x: legendBox.inset
                y: legendBox.inset
                width: legendBox.width - 2 * legendBox.inset
                unit: page.unit
            }
        }
    }
}
