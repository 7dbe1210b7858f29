import QtQuick
import Farlook.Shell

// Placeholder until the dashboards land: the screen's title only.
PlaceholderView {
    objectName: "ScreenTimeView"
    title: "Screen Time"
}
