import QtQuick
import Farlook.App

// One break window; the OverlayWindowController sets its screen, geometry
// and flags before showing it.
Window {
    id: window

    required property BreakOverlayModel model

    color: "transparent"
    title: "Farlook Break"

    BreakOverlay {
        anchors.fill: parent
        model: window.model
    }
}
