import QtQuick
import Farlook.Kit

// A row's fill that rounds its top and/or bottom corners, for the first and last
// rows of a rounded group or card. The software scene graph has no masks, so a
// square fill there would show past the group's round corners; with masks the
// rounded fill draws the same picture. Fills its parent; put it first.
Item {
    id: root

    property color color: Glass.glass2
    property real radius: 14
    property bool roundsTop: false
    property bool roundsBottom: false

    readonly property real topInset: roundsTop ? radius : 0
    readonly property real bottomInset: roundsBottom ? radius : 0

    anchors.fill: parent

    // Each cap is a rounded rectangle cut in half by a rectangular clip, which
    // every renderer has, so no part is drawn twice.
    Item {
        visible: root.roundsTop
        width: parent.width
        height: root.radius
        clip: true
        Rectangle {
            width: parent.width
            height: 2 * root.radius
            radius: root.radius
            color: root.color
        }
    }
    Rectangle {
        y: root.topInset
        width: parent.width
        height: Math.max(0, parent.height - root.topInset - root.bottomInset)
        color: root.color
    }
    Item {
        visible: root.roundsBottom
        y: parent.height - root.radius
        width: parent.width
        height: root.radius
        clip: true
        Rectangle {
            y: -root.radius
            width: parent.width
            height: 2 * root.radius
            radius: root.radius
            color: root.color
        }
    }
}
