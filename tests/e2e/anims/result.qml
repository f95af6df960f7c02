// Results panel fixture: every result variable of the selection window.
import QtQuick

Item {
    signal fsCommand(string command, string args)
    property string nom11; property string nom12; property string nom22
    property string noma1; property string noma2
    property string fi1; property string fi2; property string fi11; property string fi12; property string fi22
    property string wi; property string wf
    property string ff1; property string ff2; property string ff11; property string ff12; property string ff22
}
