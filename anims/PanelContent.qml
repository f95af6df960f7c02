import QtQuick

// The content of a panel: fades in and slides into place when the panel
// starts (on creation, and again when the program calls play()).
Item {
    id: content

    // Distance, in pixels, the content rises while it appears.
    property real rise: 12

    function play() { intro.restart() }

    opacity: 0
    transform: Translate { id: shift; y: content.rise }

    ParallelAnimation {
        id: intro
        NumberAnimation {
            target: content; property: "opacity"
            from: 0; to: 1; duration: 700; easing.type: Easing.OutCubic
        }
        NumberAnimation {
            target: shift; property: "y"
            from: content.rise; to: 0; duration: 700; easing.type: Easing.OutCubic
        }
    }

    Component.onCompleted: intro.start()
}
