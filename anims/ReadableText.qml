import QtQuick

// A paragraph (or, with `heading`, a title) of a panel's text that a screen
// reader reads and the keyboard reaches: Tab, Shift+Tab and the arrow keys go
// from one text to the next, and the one focused is ringed.
Text {
    id: readable

    property real unit: 14
    property bool heading: false

    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
    activeFocusOnTab: true
    Accessible.role: heading ? Accessible.Heading : Accessible.Paragraph
    Accessible.name: text
    Keys.onDownPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
    Keys.onUpPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)

    FocusRing { unit: readable.unit }
}
