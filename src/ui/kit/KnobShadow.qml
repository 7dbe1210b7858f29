import QtQuick
import Qt5Compat.GraphicalEffects

// The toggle knob's one-point shadow, drawn with the knob (`source`) over it.
// Loaded only where shader effects draw, as RoundedMask.
DropShadow {
    transparentBorder: true
    horizontalOffset: 0
    verticalOffset: 1
    radius: 2
    samples: 5
    color: Qt.rgba(0, 0, 0, 0.28)
}
