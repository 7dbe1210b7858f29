import QtQuick
import Farlook.Shell

// Placeholder until the settings panes land: the window's title only.
PlaceholderView {
    objectName: "SettingsWindowView"
    title: "Settings"
}
