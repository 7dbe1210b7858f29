import QtQuick
import Farlook.App

// The warning panel: sized to its card, transparent around it, moved by
// dragging the card (it has no title bar and no window manager frame).
Window {
    id: window

    required property PreBreakWarningModel model

    color: "transparent"
    title: "Farlook Warning"
    width: card.implicitWidth
    height: card.implicitHeight

    PreBreakWarning {
        id: card
        anchors.fill: parent
        model: window.model
        onDragged: (dx, dy) => {
            window.x += dx
            window.y += dy
        }
    }
}
