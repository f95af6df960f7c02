// End-to-end fixture: once the window's reset is done, asks for a run that
// 0 generations refuses, so that a warning box is open when the test sends SIGTERM.
import QtQuick

Rectangle {
    id: root
    color: "teal"
    signal fsCommand(string command, string args)
    property string nomall1: "A"
    property string nomall2: "a"
    property string nbgen: "0"
    property string f0: "0.5"
    property string w11: "1"
    property string w12: "1"
    property string w22: "0.8"
    Timer { interval: 1000; running: true; onTriggered: root.fsCommand("lancer", "") }
}
