import QtQuick
import QtQuick.Layouts
import Farlook.Kit
import Farlook.Settings

// The Timing pane: the five steppers with their cross-field repair, and the
// login-item switch, which reads the real state when the pane is built.
PaneFrame {
    id: pane

    objectName: "TimingPane"
    title: "Timing"
    subtitle: "Validated on commit, including the cross-field rules a single stepper can't express."

    TimingPaneModel {
        id: model
    }
    LoginItemSwitch {
        id: login
        service: SystemLoginItem {}
    }

    RowGroup {
        Layout.fillWidth: true

        SettingRow {
            title: "Work interval"
            caption: model.workIntervalCaption
            captionTint: Glass.faint
            StepperControl {
                objectName: "workIntervalStepper"
                value: model.workInterval.text
                isInvalid: model.workInterval.invalid
                canDecrement: model.workInterval.canDecrement
                canIncrement: model.workInterval.canIncrement
                onDecrement: model.decrement("workInterval")
                onIncrement: model.increment("workInterval")
            }
        }
        SettingRow {
            title: "Short break"
            caption: model.breakDurationCaption
            captionTint: Glass.faint
            StepperControl {
                objectName: "breakDurationStepper"
                value: model.breakDuration.text
                isInvalid: model.breakDuration.invalid
                canDecrement: model.breakDuration.canDecrement
                canIncrement: model.breakDuration.canIncrement
                onDecrement: model.decrement("breakDuration")
                onIncrement: model.increment("breakDuration")
            }
        }
        SettingRow {
            title: "Long break"
            caption: model.longBreakCaption.text
            captionTint: model.longBreakCaption.warns ? Glass.amber : Glass.faint
            StepperControl {
                objectName: "longBreakStepper"
                value: model.longBreak.text
                isInvalid: model.longBreak.invalid
                canDecrement: model.longBreak.canDecrement
                canIncrement: model.longBreak.canIncrement
                onDecrement: model.decrement("longBreak")
                onIncrement: model.increment("longBreak")
            }
        }
        SettingRow {
            title: "Warning HUD lead time"
            caption: model.warningLeadCaption.text
            captionTint: model.warningLeadCaption.warns ? Glass.amber : Glass.faint
            StepperControl {
                objectName: "warningLeadStepper"
                value: model.warningLead.text
                isInvalid: model.warningLead.invalid
                canDecrement: model.warningLead.canDecrement
                canIncrement: model.warningLead.canIncrement
                onDecrement: model.decrement("warningLead")
                onIncrement: model.increment("warningLead")
            }
        }
        SettingRow {
            title: "Long break every"
            caption: model.longBreakEveryCaption.text
            captionTint: model.longBreakEveryCaption.warns ? Glass.amber : Glass.faint
            StepperControl {
                objectName: "longBreakEveryStepper"
                value: model.longBreakEvery.text
                isInvalid: model.longBreakEvery.invalid
                canDecrement: model.longBreakEvery.canDecrement
                canIncrement: model.longBreakEvery.canIncrement
                onDecrement: model.decrement("longBreakEvery")
                onIncrement: model.increment("longBreakEvery")
            }
        }
        SettingRow {
            title: "Launch at login"
            caption: model.launchAtLoginCaption
            captionTint: Glass.faint
            GlassToggle {
                objectName: "launchAtLoginToggle"
                isOn: login.isOn
                onToggled: on => login.isOn = on
            }
        }
    }

    Paragraph {
        objectName: "launchError"
        visible: login.error.length > 0
        Layout.topMargin: 8
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        text: login.error
        font.pointSize: Glass.points(11.5)
        color: Glass.danger
    }
}
