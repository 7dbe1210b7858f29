import QtQuick
import Farlook.App
import Farlook.Kit

// One break window; the OverlayWindowController sets its screen, geometry
// and flags before showing it.
Window {
    id: window

    required property BreakOverlayModel model

    // The backdrop is opaque, so the window is too: a renderer painting in
    // software then never has to clear it first.
    color: Glass.wallpaper2
    title: "Farlook Break"

    BreakOverlay {
        anchors.fill: parent
        model: window.model
    }
}
