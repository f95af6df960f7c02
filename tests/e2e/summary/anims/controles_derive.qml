// End-to-end fixture: launches five populations, then opens their summary
// (the launch is over when its command returns).
import QtQuick

Rectangle {
    id: root
    color: "teal"
    signal fsCommand(string command, string args)
    property string nomall1: "A"
    property string nomall2: "a"
    property string nbgen: "30"
    property string effectif: "20"
    property string f0: "0.5"
    property string nbpop: "5"
    Timer {
        interval: 1000
        running: true
        onTriggered: {
            root.fsCommand("lancer", "");
            root.fsCommand("bilan", "");
        }
    }
}
