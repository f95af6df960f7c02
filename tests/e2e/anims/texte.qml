import QtQuick
Rectangle { color: "#000000" }
