import QtQuick
import Farlook.Shell
import Farlook.Settings

// Stands in for the panes that are not built yet, titled by the router's pane.
PlaceholderView {
    objectName: "PlaceholderPane"
    title: names.titleOf(AppRouter.settingsPane)

    SettingsWindowModel {
        id: names
    }
}
