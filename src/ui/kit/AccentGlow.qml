import QtQuick
import Qt5Compat.GraphicalEffects

// A layer effect: the layered item with a soft glow below it in its parent's
// `glowColor`. Created by URL only where shader effects draw, as RoundedMask.
DropShadow {
    id: effect
    transparentBorder: true
    horizontalOffset: 0
    verticalOffset: 6
    radius: 12
    samples: 25
    // The button holding the layer: the effect sits in the layered item's parent.
    readonly property var holder: effect.parent
    color: effect.holder ? effect.holder.glowColor ?? "transparent" : "transparent"
}
