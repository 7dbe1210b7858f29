import QtQuick
import QtQuick.Window
import Farlook.Kit
import Farlook.Settings

// The settings window ("farlook.settings"), at most one at a time: SceneWindows
// focuses an open one before creating another, and destroys it on close.
Window {
    id: window

    objectName: "farlook.settings"
    title: "Settings"
    width: 860
    height: 600
    minimumWidth: 780
    minimumHeight: 520
    color: Glass.wallpaper2

    Backdrop {
        anchors.fill: parent
        variant: Backdrop.Frosted
    }
    SettingsWindowView {
        anchors.fill: parent
        // Escape closes the window as it closes a dialog; an open sheet takes its own
        // Escape first, since it holds the keyboard.
        Keys.onEscapePressed: window.close()
    }
}
