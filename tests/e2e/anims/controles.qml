// End-to-end fixture: launches a run on its own, then switches to the drift window.
import QtQuick

Rectangle {
    id: root
    color: "teal"
    signal fsCommand(string command, string args)
    property string nomall1: "A"
    property string nomall2: "a"
    property string nbgen: "100"
    property string f0: "0.1"
    property string w11: "1"
    property string w12: "1"
    property string w22: "0.8"
    Timer { interval: 1000; running: true; onTriggered: root.fsCommand("lancer", "") }
    Timer { interval: 6000; running: true; onTriggered: root.fsCommand("bascule", "") }
}
