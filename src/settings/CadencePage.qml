pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Farlook.Kit
import Farlook.Settings

// The onboarding's second page: a cadence preset (remembered here until the
// finish button writes it), the long-break count, the skip switch and the
// login item (those three take effect at once). Built afresh on every visit.
GlassSurface {
    id: page

    signal back()
    signal finish()

    objectName: "CadencePage"
    radius: 24

    CadencePageModel {
        id: model
        onBackRequested: page.back()
        onFinishRequested: page.finish()
    }
    LoginItemSwitch {
        id: login
        service: SystemLoginItem {}
    }

    Item {
        implicitWidth: 600
        implicitHeight: column.implicitHeight + 32 + 28

        ColumnLayout {
            id: column
            x: 36
            y: 32
            width: parent.width - 72
            spacing: 0

            Text {
                text: "Pick a Cadence"
                Accessible.name: text
                font.pointSize: Glass.points(21)
                font.weight: Font.DemiBold
                font.letterSpacing: -0.4
                color: Glass.ink
            }
            Text {
                Layout.topMargin: 7
                Layout.bottomMargin: 22
                text: "Every value here is adjustable later in Settings."
                Accessible.name: text
                font.pointSize: Glass.points(13.5)
                color: Glass.slate
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Repeater {
                    model: model.presets
                    delegate: Rectangle {
                        id: card
                        required property var modelData
                        readonly property bool chosen: modelData.value === model.preset

                        objectName: "presetCard-" + modelData.value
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
                            spacing: 0
                            Text {
                                text: card.modelData.label.toUpperCase()
                                font: Glass.eyebrow
                                color: card.chosen ? Glass.onAccent : Glass.faint
                            }
                            Text {
                                Layout.topMargin: 8
                                Layout.bottomMargin: 3
                                text: card.modelData.headline
                                font.family: Glass.monospaceFamily
                                font.pointSize: Glass.points(19)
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
                            objectName: "presetAction"
                            name: card.modelData.label
                            description: card.modelData.headline + ". " + card.modelData.caption
                            role: Accessible.RadioButton
                            chosen: card.chosen
                            ringRadius: card.radius
                            selectsOnArrow: true
                            // The page opens with the keyboard on the preset in use.
                            Component.onCompleted: if (card.chosen) takeFocus()
                            onActivated: model.choosePreset(card.modelData.value)
                        }
                    }
                }
            }

            RowGroup {
                Layout.topMargin: 20
                Layout.bottomMargin: 22
                Layout.fillWidth: true
                SettingRow {
                    title: "Long break every"
                    caption: model.longBreakCaption
                    captionTint: Glass.faint
                    StepperControl {
                        objectName: "longBreakEveryStepper"
                        value: model.longBreakEvery.text
                        isInvalid: model.longBreakEvery.invalid
                        canDecrement: model.longBreakEvery.canDecrement
                        canIncrement: model.longBreakEvery.canIncrement
                        onDecrement: model.decrementLongBreakEvery()
                        onIncrement: model.incrementLongBreakEvery()
                    }
                }
                SettingRow {
                    title: "Allow skipping a break"
                    caption: "Skips are recorded as skips, not completed breaks"
                    captionTint: Glass.faint
                    GlassToggle {
                        objectName: "allowSkipToggle"
                        isOn: model.allowSkip
                        onToggled: on => model.allowSkip = on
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
                Layout.bottomMargin: 12
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                text: login.error
                font.pointSize: Glass.points(11.5)
                color: Glass.danger
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                SecondaryActionStyle {
                    objectName: "backButton"
                    radius: 12
                    text: "Back"
                    onClicked: model.back()
                }
                PrimaryActionStyle {
                    objectName: "startButton"
                    Layout.fillWidth: true
                    radius: 12
                    text: "Start the First Interval"
                    onClicked: model.startFirstInterval()
                }
            }

            PageDots {
                Layout.topMargin: 20
                Layout.alignment: Qt.AlignHCenter
                current: 1
            }
        }
    }
}
