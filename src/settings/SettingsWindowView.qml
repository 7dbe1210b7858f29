pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Farlook.Kit
import Farlook.Settings
import Farlook.Shell

// The settings window's content: the rail of panes in the router's order, a
// rule, and the pane the router selects. The selection is the router's, so the
// popover's and the main window's settings actions move it too. Each selection
// builds its pane afresh through the Loader; leaving a pane drops its state.
Item {
    id: view

    objectName: "SettingsWindowView"

    SettingsWindowModel {
        id: windowModel
    }

    Rectangle {
        id: rail
        objectName: "rail"
        width: 194
        height: parent.height
        color: Glass.glass2

        ColumnLayout {
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            spacing: 0

            Item {
                implicitHeight: 50
            }
            Eyebrow {
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                Layout.bottomMargin: 8
                text: "Settings"
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Repeater {
                    objectName: "railRows"
                    model: windowModel.panes
                    delegate: Rectangle {
                        id: row
                        required property var modelData
                        readonly property bool selected: modelData.value === AppRouter.settingsPane
                        readonly property string pane: modelData.value

                        objectName: "railRow-" + pane
                        Layout.fillWidth: true
                        implicitHeight: label.implicitHeight + 16
                        radius: 9
                        color: selected ? Glass.accent : "transparent"

                        Text {
                            id: label
                            anchors.verticalCenter: parent.verticalCenter
                            x: 10
                            width: parent.width - 20
                            text: row.modelData.label
                            elide: Text.ElideRight
                            font.pointSize: Glass.points(12.5)
                            font.weight: row.selected ? Font.DemiBold : Font.Normal
                            color: row.selected ? Glass.onAccent : Glass.slate
                            Accessible.ignored: true
                        }
                        ActionArea {
                            objectName: "railAction"
                            name: row.modelData.label
                            role: Accessible.PageTab
                            chosen: row.selected
                            ringRadius: row.radius
                            orientation: Qt.Vertical
                            selectsOnArrow: true
                            onActivated: AppRouter.settingsPane = row.pane
                            // The window opens with the keyboard on the pane shown.
                            Component.onCompleted: if (row.selected) takeFocus()
                        }
                    }
                }
            }
            Item {
                Layout.fillHeight: true
            }
            Text {
                objectName: "footer"
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                Layout.bottomMargin: 14
                text: windowModel.footerText
                lineHeightMode: Text.FixedHeight
                lineHeight: Glass.points(9.5) * 1.33 + 4
                font.pointSize: Glass.points(9.5)
                font.family: Glass.monospaceFamily
                color: Glass.faint
            }
        }
    }

    Rectangle {
        id: rule
        x: rail.width
        width: 1
        height: parent.height
        color: Glass.rule
    }

    Loader {
        id: paneLoader
        objectName: "paneLoader"
        x: rule.x + 1
        width: parent.width - x
        height: parent.height
        source: {
            switch (AppRouter.settingsPane) {
            case "timing": return "TimingPane.qml"
            case "enforcement": return "EnforcementPane.qml"
            case "smartPause": return "SmartPausePane.qml"
            case "pausing": return "PausingPane.qml"
            case "websiteStats": return "WebsiteStatisticsPane.qml"
            case "notifications": return "NotificationsDataPane.qml"
            case "appearance": return "AppearancePane.qml"
            case "about": return "AboutPane.qml"
            default: return ""
            }
        }
    }
}
