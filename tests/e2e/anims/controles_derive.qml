// End-to-end fixture: the drift window runs once on its own.
import QtQuick

Rectangle {
    id: root
    color: "teal"
    signal fsCommand(string command, string args)
    property string nomall1: "A"
    property string nomall2: "a"
    property string nbgen: "100"
    property string effectif: "20"
    property string f0: "0.5"
    Timer { interval: 1000; running: true; onTriggered: root.fsCommand("lancer", "") }
}
