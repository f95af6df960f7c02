// A colour the screenshot check looks for: the drift window is on screen.
import QtQuick
Rectangle { color: "#ff00ff" }
