import QtQuick

// One break window; the OverlayWindowController sets its screen, geometry
// and flags before showing it.
Window {
    id: window
    color: "transparent"
    title: "Farlook Break"

    BreakOverlay {
        anchors.fill: parent
        displayCount: Qt.application.screens.length
    }
}
