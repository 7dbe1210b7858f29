import QtQuick
import Farlook.Kit

// The backing of a sheet or dialog over a pane: the glass fill on an opaque
// base, so the pane below never shows through the text.
Rectangle {
    radius: 14
    color: Glass.wallpaper1

    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: Glass.glass
        border.width: 1
        border.color: Glass.hairline
    }
}
