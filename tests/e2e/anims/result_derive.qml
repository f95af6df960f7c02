// Results panel fixture: every result variable of the drift window.
import QtQuick

Item {
    signal fsCommand(string command, string args)
    property string nom11; property string nom12; property string nom22
    property string dispa
    property string fi11; property string fi12; property string fi22
    property string ff11; property string ff12; property string ff22
    property string wf
}
