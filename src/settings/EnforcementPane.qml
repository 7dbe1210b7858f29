pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Farlook.Kit
import Farlook.Settings

// The Enforcement pane: the level cards, the snooze length and quotas, the
// skip rules, double Escape and the lock at break start. The level and the
// Escape action are read when the pane is built; the rest follow their keys.
PaneFrame {
    id: pane

    objectName: "EnforcementPane"
    title: "Enforcement"
    subtitle: "How easily a break can be dismissed, and how many ways out you get in a day."

    EnforcementPaneModel {
        id: model
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        Repeater {
            model: model.levelCards
            delegate: Rectangle {
                id: card
                required property var modelData
                readonly property bool chosen: modelData.value === model.level

                objectName: "levelCard-" + modelData.value
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: cardText.implicitHeight + 32
                radius: 15
                color: chosen ? Glass.accent : Glass.glass2
                border.width: chosen ? 0 : 1
                border.color: Glass.hairline

                ColumnLayout {
                    id: cardText
                    anchors.fill: parent
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    anchors.topMargin: 16
                    anchors.bottomMargin: 16
                    spacing: 6
                    Text {
                        text: card.modelData.label
                        font.pointSize: Glass.points(14)
                        font.weight: Font.DemiBold
                        color: card.chosen ? Glass.onAccent : Glass.ink
                    }
                    Paragraph {
                        Layout.fillWidth: true
                        wrapMode: Text.WordWrap
                        text: card.modelData.caption
                        font.pointSize: Glass.points(11.5)
                        color: card.chosen ? Glass.onAccent : Glass.slate
                    }
                }
                ActionArea {
                    objectName: "levelAction"
                    name: card.modelData.label
                    description: card.modelData.caption
                    role: Accessible.RadioButton
                    chosen: card.chosen
                    ringRadius: card.radius
                    selectsOnArrow: true
                    onActivated: model.chooseLevel(card.modelData.value)
                }
            }
        }
    }

    Notice {
        objectName: "hardcoreNotice"
        visible: model.showsHardcoreNotice
        Layout.topMargin: 14
        badge: "No way out"
        text: "Breaks cannot be skipped at all. Snoozes and Escape still apply if you allow them below."
    }

    Eyebrow {
        Layout.topMargin: 24
        Layout.bottomMargin: 10
        text: "Snoozing"
    }
    RowGroup {
        Layout.fillWidth: true
        SettingRow {
            title: "Tray popover snooze button"
            caption: "The reminder and the break screen offer +1, +3 and +5 directly"
            captionTint: Glass.faint
            SegmentedPills {
                objectName: "snoozePills"
                options: model.snoozeOptions
                selection: model.chosenSnoozeSeconds
                onActivated: value => model.chooseSnooze(value)
            }
        }
        SettingRow {
            title: "Snoozes allowed per day"
            caption: "Resets at local midnight"
            captionTint: Glass.faint
            SegmentedPills {
                objectName: "snoozesPerDayPills"
                options: model.quotaOptions
                selection: model.snoozesPerDay
                accentSelection: true
                onActivated: value => model.snoozesPerDay = value
            }
        }
        SettingRow {
            title: "Snoozes allowed per break"
            caption: "Counted again for each new break"
            captionTint: Glass.faint
            SegmentedPills {
                objectName: "snoozesPerBreakPills"
                options: model.quotaOptions
                selection: model.snoozesPerBreak
                accentSelection: true
                onActivated: value => model.snoozesPerBreak = value
            }
        }
    }

    Eyebrow {
        Layout.topMargin: 24
        Layout.bottomMargin: 10
        text: "Skipping"
    }
    RowGroup {
        Layout.fillWidth: true
        SettingRow {
            title: "Show the skip button on the break screen"
            caption: "The enforcement level still decides when it appears"
            captionTint: Glass.faint
            GlassToggle {
                objectName: "showSkipButtonToggle"
                isOn: model.showSkipButton
                onToggled: on => model.showSkipButton = on
            }
        }
        SettingRow {
            title: "Advance skips allowed per day"
            caption: "Skipping the next break before it arrives"
            captionTint: Glass.faint
            SegmentedPills {
                objectName: "advanceSkipsPills"
                options: model.quotaOptions
                selection: model.advanceSkipsPerDay
                accentSelection: true
                onActivated: value => model.advanceSkipsPerDay = value
            }
        }
        SettingRow {
            title: "Let me end a break early if I'm done"
            caption: "Counts as completed, not skipped \u2014 only near the end"
            captionTint: Glass.faint
            GlassToggle {
                objectName: "allowEndBreakEarlyToggle"
                isOn: model.allowEndBreakEarly
                onToggled: on => model.allowEndBreakEarly = on
            }
        }
        SettingRow {
            title: "Pressing Escape twice"
            caption: "One press is always ignored"
            captionTint: Glass.faint
            SegmentedPills {
                objectName: "escapePills"
                options: model.escapeOptions
                selection: model.escapeAction
                accentSelection: true
                onActivated: value => model.chooseEscapeAction(value)
            }
        }
    }

    Eyebrow {
        Layout.topMargin: 24
        Layout.bottomMargin: 10
        text: "At break start"
    }
    RowGroup {
        Layout.fillWidth: true
        SettingRow {
            title: model.lockRowTitle
            caption: "You'll need your password to get back in"
            captionTint: Glass.faint
            GlassToggle {
                objectName: "lockOnBreakStartToggle"
                isOn: model.lockOnBreakStart
                onToggled: on => model.lockOnBreakStart = on
            }
        }
    }

    Paragraph {
        Layout.topMargin: 16
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        text: "Quotas are counted per local day and are not kept as history."
        font.pointSize: Glass.points(10)
        font.family: Glass.monospaceFamily
        color: Glass.faint
    }
}
