pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Farlook.Kit
import Farlook.Settings

// The Smart Pause pane: the four detectors' switches with their list counts,
// "Configure" opening a detector's app list in the editor sheet, and what the
// engine's monitor detects right now. Every row offers "Configure", an emptied
// screen-sharing list too, so its built-in list can always be restored.
PaneFrame {
    id: pane

    objectName: "SmartPausePane"
    title: "Smart Pause"
    subtitle: "Holds the timer while you're on a call, watching something, capturing the screen, or heads-down in an app you chose."

    SmartPausePaneModel {
        id: smartPause
    }

    RowGroup {
        Layout.fillWidth: true
        Repeater {
            // The rows are made once: every write (a switch, a list's count) gives
            // new texts, and a new model would remake the rows under the keyboard.
            model: smartPause.rows.length
            delegate: SettingRow {
                id: row
                required property int index
                readonly property var modelData: smartPause.rows[index]
                readonly property string kind: modelData.value
                readonly property bool isOn: {
                    switch (kind) {
                    case "meetings": return smartPause.meetings
                    case "video": return smartPause.video
                    case "screenSharing": return smartPause.sharing
                    default: return smartPause.focusApps
                    }
                }

                objectName: "detectorRow-" + kind
                title: modelData.label
                caption: modelData.caption
                captionTint: Glass.faint

                RowLayout {
                    spacing: 10
                    TextAction {
                        objectName: "configure-" + row.kind
                        text: "Configure"
                        Accessible.name: smartPause.configureName(row.kind)
                        Accessible.description: row.title
                        onClicked: smartPause.openEditor(row.kind)
                    }
                    GlassToggle {
                        objectName: "toggle-" + row.kind
                        accessibleName: row.title
                        isOn: row.isOn
                        onToggled: on => {
                            switch (row.kind) {
                            case "meetings": smartPause.meetings = on; break
                            case "video": smartPause.video = on; break
                            case "screenSharing": smartPause.sharing = on; break
                            default: smartPause.focusApps = on
                            }
                        }
                    }
                }
            }
        }
    }

    GlassSurface {
        objectName: "statusRow"
        Layout.topMargin: 18
        Layout.fillWidth: true
        radius: 12
        recessed: true
        implicitHeight: status.implicitHeight + 24

        RowLayout {
            id: status
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            spacing: 10
            Rectangle {
                objectName: "statusDot"
                implicitWidth: 7
                implicitHeight: 7
                radius: 3.5
                color: smartPause.detecting ? Glass.accent : Glass.faint
            }
            Text {
                objectName: "statusText"
                Layout.fillWidth: true
                text: smartPause.statusText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pointSize: Glass.points(12.5)
                color: Glass.slate
            }
        }
    }

    Notice {
        objectName: "reducedNotice"
        visible: !smartPause.audioProbeSupported
        Layout.topMargin: 12
        badge: "Reduced"
        text: "The sound server doesn't report which app is using audio, so calls and video fall back to whichever app is in front."
    }

    Paragraph {
        Layout.topMargin: 16
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        text: "Detected from microphone and audio activity, running apps, and the app in front. No new permissions, and nothing leaves this computer."
        lineHeightMode: Text.FixedHeight
        lineHeight: Glass.points(10) * 1.33 + 3
        font.pointSize: Glass.points(10)
        font.family: Glass.monospaceFamily
        color: Glass.faint
    }

    AppListEditorSheet {
        objectName: "appListEditor"
        editor: smartPause.editor
        onDismissed: smartPause.closeEditor()
    }
}
