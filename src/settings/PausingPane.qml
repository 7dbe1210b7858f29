pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Farlook.Kit
import Farlook.Settings

// The Pausing pane: what pauses the timer on its own, and whether such a pause
// lifts itself. The idle mode is read when the pane is built; the threshold
// and the switches follow their keys.
PaneFrame {
    id: pane

    objectName: "PausingPane"
    title: "Pausing"
    subtitle: model.subtitle

    PausingPaneModel {
        id: model
    }

    Eyebrow {
        Layout.bottomMargin: 10
        text: "Going idle"
    }
    RowGroup {
        Layout.fillWidth: true
        SettingRow {
            title: "Pause when I step away"
            caption: model.idleCaption
            captionTint: Glass.faint
            SegmentedPills {
                objectName: "idlePills"
                options: model.idleOptions
                selection: model.idleMode
                accentSelection: true
                onActivated: value => model.chooseIdleMode(value)
            }
        }
        SettingRow {
            objectName: "idleThresholdRow"
            visible: model.showsIdleThreshold
            title: "Idle after"
            caption: "No input for this long counts as away"
            captionTint: Glass.faint
            StepperControl {
                objectName: "idleThresholdStepper"
                value: model.idleThreshold.text
                isInvalid: model.idleThreshold.invalid
                canDecrement: model.idleThreshold.canDecrement
                canIncrement: model.idleThreshold.canIncrement
                onDecrement: model.decrementIdleThreshold()
                onIncrement: model.incrementIdleThreshold()
            }
        }
    }

    Eyebrow {
        Layout.topMargin: 24
        Layout.bottomMargin: 10
        text: "System events"
    }
    RowGroup {
        Layout.fillWidth: true
        SettingRow {
            title: model.systemEventRows[0].label
            caption: model.systemEventRows[0].caption
            captionTint: Glass.faint
            GlassToggle {
                objectName: "pauseOnScreenLockToggle"
                isOn: model.pauseOnScreenLock
                onToggled: on => model.pauseOnScreenLock = on
            }
        }
        SettingRow {
            title: model.systemEventRows[1].label
            caption: model.systemEventRows[1].caption
            captionTint: Glass.faint
            GlassToggle {
                objectName: "pauseOnDisplaySleepToggle"
                isOn: model.pauseOnDisplaySleep
                onToggled: on => model.pauseOnDisplaySleep = on
            }
        }
        SettingRow {
            title: model.systemEventRows[2].label
            caption: model.systemEventRows[2].caption
            captionTint: Glass.faint
            GlassToggle {
                objectName: "pauseOnSystemSleepToggle"
                isOn: model.pauseOnSystemSleep
                onToggled: on => model.pauseOnSystemSleep = on
            }
        }
    }

    Eyebrow {
        Layout.topMargin: 24
        Layout.bottomMargin: 10
        text: "Coming back"
    }
    RowGroup {
        Layout.fillWidth: true
        SettingRow {
            title: "Resume automatically"
            caption: "Off means an automatic pause waits for you to resume it by hand"
            captionTint: Glass.faint
            GlassToggle {
                objectName: "resumeAutomaticallyToggle"
                isOn: model.resumeAutomatically
                onToggled: on => model.resumeAutomatically = on
            }
        }
    }

    Notice {
        objectName: "neverPausesNotice"
        visible: !model.anyTriggerEnabled
        Layout.topMargin: 18
        bordered: true
        badge: "Never pauses"
        text: "With every trigger off, the timer keeps running while you're away and screen time will overcount."
    }

    Paragraph {
        Layout.topMargin: 16
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        text: "A manual pause from the tray popover always works, and is never lifted by a system event."
        font.pointSize: Glass.points(10)
        font.family: Glass.monospaceFamily
        color: Glass.faint
    }
}
