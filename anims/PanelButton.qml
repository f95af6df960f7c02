import QtQuick
import QtQuick.Controls.Basic

// A push button of the control panels. Reached with Tab; Space, Return or
// Enter presses it. `primary` marks the main action of the panel.
Button {
    id: control

    property bool primary: false
    property real unit: 14
    // Whether a text too long for the button is shortened to its first
    // whole words and "…" (rather than cut where the room ends): a summary
    // never stops mid-word. The accessible name keeps the whole text.
    property bool wholeWords: false

    // The longest run of `full`'s first words (then " …") within `width`.
    function wordsWithin(full, width) {
        if (metrics.advanceWidth(full) <= width)
            return full
        const words = full.split(" ")
        for (let n = words.length - 1; n > 1; --n) {
            const shortened = words.slice(0, n).join(" ") + " …"
            if (metrics.advanceWidth(shortened) <= width)
                return shortened
        }
        return words[0] + " …"
    }

    FontMetrics {
        id: metrics
        font: control.font
    }

    font.pixelSize: unit
    topPadding: unit * 0.45
    bottomPadding: unit * 0.45
    leftPadding: unit * 0.9
    rightPadding: unit * 0.9
    focusPolicy: Qt.StrongFocus
    Accessible.name: text

    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Text {
        text: control.wholeWords ? control.wordsWithin(control.text, control.availableWidth) : control.text
        font: control.font
        textFormat: Text.PlainText
        color: control.primary ? "#3b2c00" : "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: control.unit * 4
        implicitHeight: control.unit * 2.1
        radius: control.unit * 0.4
        color: control.primary
               ? (control.down ? "#d9a521" : control.hovered ? "#ffd35c" : "#f4c542")
               // Darker than the panel, so that white text keeps a contrast of 4.5:1.
               : (control.down ? Qt.rgba(0, 0, 0, 0.36)
                               : control.hovered ? Qt.rgba(0, 0, 0, 0.28) : Qt.rgba(0, 0, 0, 0.2))
        border.width: control.visualFocus || control.activeFocus ? 2 : 1
        border.color: control.activeFocus ? "white"
                      : control.primary ? "#c99a1c" : Qt.rgba(1, 1, 1, 0.45)
    }
}
