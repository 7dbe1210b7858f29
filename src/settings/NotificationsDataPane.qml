pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as Controls
import Farlook.Kit
import Farlook.Settings

// The Notifications & Data pane: what Farlook may announce, how long the
// history stays, previews of the two announcements, and the export and wipe
// of the whole history. The export goes through a save dialog; the wipe asks
// first. Either action says when it failed instead of reporting success.
PaneFrame {
    id: pane

    objectName: "NotificationsDataPane"
    title: "Notifications & Data"
    subtitle: "What Farlook is allowed to say, and how long it keeps what it recorded."

    NotificationsDataPaneModel {
        id: data
    }

    RowGroup {
        Layout.fillWidth: true
        SettingRow {
            title: "Warning HUD before a break"
            caption: "Dismissible without cancelling the break"
            captionTint: Glass.faint
            GlassToggle {
                objectName: "warningHUDToggle"
                isOn: data.warningHUD
                onToggled: on => data.warningHUD = on
            }
        }
        SettingRow {
            title: "Daily summary at 18:00"
            caption: "Breaks taken, skipped, honest screen time"
            captionTint: Glass.faint
            GlassToggle {
                objectName: "dailySummaryToggle"
                isOn: data.dailySummary
                onToggled: on => data.dailySummary = on
            }
        }
        SettingRow {
            title: "Sound on break start"
            caption: "Silent while Do Not Disturb is on"
            captionTint: Glass.faint
            GlassToggle {
                objectName: "soundOnBreakToggle"
                isOn: data.soundOnBreak
                onToggled: on => data.soundOnBreak = on
            }
        }
        SettingRow {
            title: "Keep history for"
            caption: "Pruning logs the row count it removed"
            captionTint: Glass.faint
            SegmentedPills {
                objectName: "retentionPills"
                options: data.retentionOptions
                selection: data.retentionDays
                accentSelection: true
                onActivated: value => data.chooseRetention(value)
            }
        }
    }

    Eyebrow {
        Layout.topMargin: 24
        Layout.bottomMargin: 12
        text: "Preview"
    }
    NotificationCard {
        objectName: "warningPreview"
        time: "now"
        body: data.warningPreview
        prominent: true
    }
    NotificationCard {
        objectName: "summaryPreview"
        Layout.topMargin: 9
        time: "18:00"
        body: data.summaryPreview
        prominent: false
    }

    RowLayout {
        Layout.topMargin: 22
        spacing: 10
        SecondaryActionStyle {
            id: exportButton
            objectName: "exportButton"
            radius: 11
            text: "Export History as CSV\u2026"
            enabled: data.hasHistory && !data.busy
            opacity: enabled ? 1 : 0.5
            onClicked: pane.chooseExportFile()
        }
        DangerActionStyle {
            objectName: "deleteButton"
            text: "Delete All History\u2026"
            enabled: data.hasHistory && !data.busy
            opacity: enabled ? 1 : 0.5
            onClicked: data.requestDelete()
        }
    }
    Paragraph {
        objectName: "exportMessage"
        visible: data.exportMessage.length > 0
        Layout.topMargin: 10
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        text: data.exportMessage
        textFormat: Text.PlainText
        font.pointSize: Glass.points(12)
        color: data.exportFailed ? Glass.danger : Glass.slate
    }
    Paragraph {
        objectName: "deletionMessage"
        visible: data.deletionMessage.length > 0
        Layout.topMargin: 10
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        text: data.deletionMessage
        textFormat: Text.PlainText
        font.pointSize: Glass.points(12)
        color: data.deletionFailed ? Glass.danger : Glass.slate
    }

    // Where the save dialog starts, with the default name proposed.
    property url exportFolder: data.proposedExportFolder

    function chooseExportFile() {
        exportDialog.open(exportButton, pane.exportFolder + "/" + data.defaultExportName)
    }

    SaveFileChooser {
        id: exportDialog
        objectName: "exportDialog"
        title: "Export History"
        nameFilter: "CSV files (*.csv)"
        defaultSuffix: "csv"
        onChosen: file => data.exportTo(String(file))
    }

    Connections {
        target: data
        function onConfirmingDeleteChanged() {
            if (data.confirmingDelete)
                deleteDialog.open()
            else
                deleteDialog.close()
        }
    }

    // The wipe's confirmation; nothing is deleted but by its destructive button.
    Controls.Dialog {
        id: deleteDialog
        objectName: "deleteDialog"
        // A dialog, so its title names it to a screen reader; the content shows it.
        title: "Delete all screen-time and break history?"
        header: null
        footer: null
        parent: Controls.Overlay.overlay
        anchors.centerIn: parent
        modal: true
        // Keys go to the sheet while it is open; closing gives focus back where it was.
        focus: true
        width: 360
        padding: 20
        onClosed: data.cancelDelete()

        KeyboardReturn { popup: deleteDialog }

        background: SheetBackground {}
        Controls.Overlay.modal: Rectangle {
            color: Qt.rgba(0, 0, 0, 0.25)
        }

        contentItem: ColumnLayout {
            spacing: 8
            Paragraph {
                Layout.fillWidth: true
                text: deleteDialog.title
                wrapMode: Text.Wrap
                font.pointSize: Glass.points(13.5)
                font.weight: Font.DemiBold
                color: Glass.ink
            }
            Paragraph {
                Layout.fillWidth: true
                text: "Every day record, break, pause and app-usage row is removed. Tasks and settings are kept. This can't be undone."
                wrapMode: Text.Wrap
                font.pointSize: Glass.points(12)
                color: Glass.slate
            }
            RowLayout {
                Layout.topMargin: 10
                Layout.alignment: Qt.AlignRight
                spacing: 8
                SecondaryActionStyle {
                    objectName: "cancelDeleteButton"
                    radius: 11
                    text: "Cancel"
                    onClicked: data.cancelDelete()
                }
                DangerActionStyle {
                    objectName: "confirmDeleteButton"
                    text: "Delete Everything"
                    onClicked: data.confirmDelete()
                }
            }
        }
    }

    // A mock notification: the app mark, "Farlook" with its time, the body.
    component NotificationCard: GlassSurface {
        id: card
        property string time
        property string body
        property bool prominent

        Layout.fillWidth: true
        radius: 15
        recessed: !prominent
        implicitHeight: cardLine.implicitHeight + 26

        RowLayout {
            id: cardLine
            anchors.fill: parent
            anchors.leftMargin: 15
            anchors.rightMargin: 15
            anchors.topMargin: 13
            anchors.bottomMargin: 13
            spacing: 12
            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 34
                implicitHeight: 34
                radius: 10
                color: Glass.accent
                opacity: card.prominent ? 1 : 0.85
                Rectangle {
                    anchors.centerIn: parent
                    width: 14
                    height: 14
                    radius: 7
                    color: "transparent"
                    border.width: 2.5
                    border.color: Glass.onAccent
                }
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: 2
                RowLayout {
                    spacing: 8
                    Text {
                        Layout.alignment: Qt.AlignBaseline
                        text: "Farlook"
                        font.pointSize: Glass.points(13)
                        font.weight: Font.DemiBold
                        color: Glass.ink
                    }
                    Text {
                        Layout.alignment: Qt.AlignBaseline
                        text: card.time
                        font.pointSize: Glass.points(10)
                        color: Glass.faint
                    }
                }
                Paragraph {
                    objectName: "body"
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    text: card.body
                    textFormat: Text.PlainText
                    font.pointSize: Glass.points(12.5)
                    color: Glass.slate
                }
            }
        }
    }
}
