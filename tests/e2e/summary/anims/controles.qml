// End-to-end fixture: the selection inputs, then the drift window at once.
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
    Timer { interval: 500; running: true; onTriggered: root.fsCommand("bascule", "") }
}
