import QtQuick
import Farlook.Kit

// The keyboard focus mark: a 2 pt accent outline 3 pt outside its parent, so it reads on
// any fill, accent ones included, and on both renderers (a plain Rectangle, no effect).
// The parent says when it shows, usually while it has focus from the keyboard.
Rectangle {
    property bool shown: false
    // The parent's corner radius; the ring follows it at its own distance.
    property real innerRadius: 0

    anchors.fill: parent
    anchors.margins: -3
    radius: innerRadius > 0 ? innerRadius + 3 : 0
    color: "transparent"
    border.width: 2
    border.color: Glass.accent
    visible: shown
    Accessible.ignored: true
}
