import QtQuick
import Farlook.Kit

// A thin horizontal progress bar: a sunk groove over the whole width and a tint fill of
// fraction (clamped to 0..1) of it from the leading edge. Set its height (default 6);
// it fills the width the caller gives it. Nothing is animated here.
Item {
    id: root

    property real fraction: 0
    property color tint: Glass.accent

    implicitHeight: 6

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Glass.sunk
    }

    Rectangle {
        objectName: "fill"
        height: parent.height
        // Not a number reads as empty.
        width: parent.width * (isNaN(root.fraction) ? 0 : Math.min(1, Math.max(0, root.fraction)))
        radius: height / 2
        visible: width > 0
        color: root.tint
    }
}
