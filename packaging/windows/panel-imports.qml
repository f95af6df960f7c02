// The QML modules shipped for Windows: those the panels import, and those a
// teacher's modified panel may reasonably import. scripts/windows/build
// deploys them with their dependencies.
import QtQml
import QtQml.Models
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Window

Item {}
