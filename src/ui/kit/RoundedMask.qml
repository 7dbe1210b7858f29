import QtQuick
import Qt5Compat.GraphicalEffects

// A layer effect that clips the layered item to a rounded rectangle.
// Kept in a file of its own and created by URL only where shader effects draw:
// the effects module loads Qt's runtime shader compiler, some 10 MB.
OpacityMask {
    id: effect
    maskSource: shape
    // Whichever rounded kit item holds the layer: the effect sits in the layered
    // item's parent, which names its corners' `radius`.
    readonly property var holder: effect.parent

    Rectangle {
        id: shape
        anchors.fill: parent
        radius: effect.holder ? effect.holder.radius ?? 0 : 0
        visible: false
    }
}
