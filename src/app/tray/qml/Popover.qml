import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Farlook.Kit
import Farlook.Shell
import Farlook.Dashboards
import Farlook.App

// The tray icon's popover: the timer's state with a countdown ring, the line
// shown while the history cannot be saved, three quick actions, today's
// figures, the active task and the way out to the other windows. Every text
// and decision comes from PopoverModel and SaveBacklogNotice; this file only
// lays them out. PopoverController creates it for each opening and places it.
Window {
    id: popover

    objectName: "farlook.popover"
    title: "Farlook"
    // A plain window: Qt makes a tool window without a parent transient for
    // a window it never maps, which Mutter logs as invalid at each opening.
    // TaskbarPresence keeps it out of the taskbar, as it is frameless.
    flags: Qt.Window | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    color: "transparent"
    width: 352
    height: content.implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Glass.hudFill
        border.width: 1
        border.color: Glass.hudBorder
    }

    // Wherever the keyboard is in the popover, Escape closes it.
    Shortcut {
        sequence: "Escape"
        onActivated: PopoverModel.close()
    }

    ColumnLayout {
        id: content
        width: parent.width
        spacing: 0

        PopoverHeader {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 22
            Layout.bottomMargin: 18
        }

        StoreBanner {
            objectName: "saveBacklogLine"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 18
            visible: SaveBacklogNotice.shown
            text: SaveBacklogNotice.text
        }

        RowLayout {
            objectName: "actions"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 18
            spacing: 8

            PopoverActionButton {
                objectName: "primaryAction"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: PopoverModel.primaryTitle
                onClicked: PopoverModel.tapPrimary()
            }
            PopoverActionButton {
                objectName: "secondaryAction"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: PopoverModel.secondaryTitle
                enabled: PopoverModel.secondaryEnabled
                onClicked: PopoverModel.tapSecondary()
            }
            PopoverActionButton {
                objectName: "tertiaryAction"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                prominent: true
                text: PopoverModel.tertiaryTitle
                onClicked: PopoverModel.tapTertiary()
            }
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Glass.rule }

        PopoverToday {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 16
            Layout.bottomMargin: 16
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Glass.rule
            visible: PopoverModel.hasActiveTask
        }

        PopoverActiveTask {
            objectName: "activeTaskRow"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            visible: PopoverModel.hasActiveTask
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Glass.rule }

        PopoverFooter {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 8
            Layout.bottomMargin: 8
        }
    }
}
