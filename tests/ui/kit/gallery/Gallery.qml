import QtQuick
import QtQuick.Layouts
import Farlook.Kit

// Every kit component on the main window's backdrop, for the screenshots the gallery
// renderer writes. Not part of the application.
Item {
    id: root
    width: 1240
    height: 1050

    component Caption: Text {
        color: Glass.slate
        font.pointSize: Glass.points(11)
        textFormat: Text.PlainText
    }

    Backdrop {
        anchors.fill: parent
        variant: Backdrop.Frosted
    }

    RowLayout {
        id: columns
        x: 24
        y: 24
        spacing: 32

        // Palette
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 6
            Eyebrow { text: "Palette"; tint: Glass.faint }
            Repeater {
                model: ["accent", "ink", "slate", "faint", "amber", "danger", "glass", "glass2",
                        "hairline", "highlight", "rule", "sunk", "accentFill", "onAccent",
                        "hudFill", "hudBorder", "wallpaper1", "wallpaper2", "wallpaper4"]
                RowLayout {
                    required property string modelData
                    spacing: 8
                    Rectangle {
                        implicitWidth: 34
                        implicitHeight: 22
                        radius: 5
                        color: Glass[parent.modelData]
                        border.width: 1
                        border.color: Glass.rule
                    }
                    Caption { text: parent.modelData }
                }
            }
        }

        // Surfaces, groups and labels
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 380
            spacing: 12

            Eyebrow { text: "Surfaces"; tint: Glass.faint }
            RowLayout {
                spacing: 12
                GlassSurface {
                    radius: 20
                    Text {
                        padding: 16
                        text: "Raised, radius 20"
                        color: Glass.ink
                        font.pointSize: Glass.points(13)
                    }
                }
                GlassSurface {
                    radius: 14
                    recessed: true
                    Text {
                        padding: 16
                        text: "Recessed, radius 14"
                        color: Glass.ink
                        font.pointSize: Glass.points(13)
                    }
                }
            }

            Eyebrow { text: "Labels"; tint: Glass.faint }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                TypeBadge { text: "Long break"; tint: Glass.accent }
                TypeBadge { text: "Idle"; tint: Glass.slate }
                TypeBadge { text: "Meeting"; tint: Glass.amber }
                TypeBadge { text: "Skipped"; tint: Glass.danger }
                TypeBadge { text: "a much longer badge text"; tint: Glass.ink }
            }
            Eyebrow { text: "Today · accent eyebrow"; tint: Glass.accent }

            Eyebrow { text: "Row group"; tint: Glass.faint }
            RowGroup {
                Layout.fillWidth: true
                SettingRow {
                    title: "Work interval"
                    caption: "Time between breaks"
                    StepperControl { value: "20 min" }
                }
                SettingRow {
                    title: "Play a sound"
                    GlassToggle { isOn: true }
                }
                SettingRow {
                    title: "Idle threshold"
                    caption: "Longer than the break"
                    captionTint: Glass.amber
                    StepperControl { value: "9 min"; isInvalid: true }
                }
                SettingRow {
                    title: "Appearance"
                    SegmentedPills {
                        options: [{ value: "system", label: "System" },
                                  { value: "light", label: "Light" },
                                  { value: "dark", label: "Dark" }]
                        selection: "light"
                    }
                }
            }
        }

        // Controls and indicators
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 12

            Eyebrow { text: "Steppers"; tint: Glass.faint }
            RowLayout {
                spacing: 10
                StepperControl { value: "5" ; canDecrement: false }
                StepperControl { value: "45 min"; canIncrement: false }
                StepperControl { value: "0 s"; isInvalid: true }
            }

            Eyebrow { text: "Toggles and pills"; tint: Glass.faint }
            RowLayout {
                spacing: 10
                GlassToggle { isOn: false }
                GlassToggle { isOn: true }
                SegmentedPills {
                    options: [{ value: 0, label: "Screen Time" }, { value: 1, label: "Breaks" },
                              { value: 2, label: "Tasks" }]
                    selection: 1
                    accentSelection: true
                }
            }
            RowLayout {
                spacing: 10
                SegmentedPills {
                    options: [{ value: "apps", label: "Apps" }, { value: "sites", label: "Websites" }]
                    selection: "apps"
                }
                SegmentedPills {
                    options: [{ value: "a", label: "None" }, { value: "b", label: "Selected" }]
                    selection: "other"
                }
            }

            Eyebrow { text: "Countdown rings: 1, 0.5, 0.25, 0"; tint: Glass.faint }
            RowLayout {
                spacing: 22
                Repeater {
                    model: [{ share: 1, label: "20:00" }, { share: 0.5, label: "10:00" },
                            { share: 0.25, label: "5:00" }, { share: 0, label: "0:00" }]
                    CountdownRing {
                        required property var modelData
                        remaining: modelData.share
                        label: modelData.label
                        diameter: 88
                        lineWidth: 6
                        labelFont: 17
                    }
                }
            }

            Eyebrow { text: "Track bars: 0, 0.25, 0.6, 1.7"; tint: Glass.faint }
            ColumnLayout {
                spacing: 8
                TrackBar { Layout.preferredWidth: 200; height: 6; fraction: 0 }
                TrackBar { Layout.preferredWidth: 200; height: 6; fraction: 0.25 }
                TrackBar { Layout.preferredWidth: 200; height: 4; fraction: 0.6; tint: Glass.amber }
                TrackBar { Layout.preferredWidth: 200; height: 8; fraction: 1.7 }
            }

            Eyebrow { text: "Action styles"; tint: Glass.faint }
            RowLayout {
                spacing: 14
                PrimaryActionStyle { text: "Start Break"; radius: 12 }
                SecondaryActionStyle { text: "Snooze 5 min"; radius: 12 }
                SecondaryActionStyle { text: "Skip"; radius: 18 }
            }
        }
    }

    // The four backdrops, side by side.
    RowLayout {
        x: 24
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 134
        spacing: 16
        Repeater {
            model: [{ variant: Backdrop.Frosted, name: "Frosted" },
                    { variant: Backdrop.Dense, name: "Dense" },
                    { variant: Backdrop.Bare, name: "Bare" }]
            Item {
                id: tile
                required property var modelData
                implicitWidth: 280
                implicitHeight: 150
                Backdrop {
                    anchors.fill: parent
                    variant: tile.modelData.variant
                }
                Rectangle {
                    anchors.fill: parent
                    color: "transparent"
                    border.width: 1
                    border.color: Glass.hairline
                }
                Eyebrow {
                    x: 12
                    y: 12
                    text: tile.modelData.name
                    tint: Glass.ink
                }
            }
        }
    }

    // The keyboard's focus ring on a chosen card, a pill, a toggle and a primary action;
    // the renderer gives each the focus in turn and crops this row.
    RowLayout {
        objectName: "focusRow"
        x: 24
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        spacing: 28
        Rectangle {
            implicitWidth: 150
            implicitHeight: 70
            radius: 15
            color: Glass.accent
            Text {
                anchors.centerIn: parent
                text: "Chosen card"
                color: "white"
                font.pointSize: Glass.points(13)
            }
            ActionArea {
                objectName: "focusCard"
                name: "Chosen card"
                role: Accessible.RadioButton
                chosen: true
                ringRadius: 15
            }
        }
        Rectangle {
            implicitWidth: 150
            implicitHeight: 70
            radius: 15
            color: Glass.glass2
            border.width: 1
            border.color: Glass.hairline
            Text {
                anchors.centerIn: parent
                text: "Card"
                color: Glass.ink
                font.pointSize: Glass.points(13)
            }
            ActionArea {
                objectName: "focusPlainCard"
                name: "Card"
                ringRadius: 15
            }
        }
        SegmentedPills {
            objectName: "focusPills"
            options: [{ value: "light", label: "Light" }, { value: "dark", label: "Dark" }]
            selection: "light"
            accentSelection: true
        }
        GlassToggle {
            objectName: "focusToggle"
            isOn: true
        }
        PrimaryActionStyle {
            objectName: "focusPrimary"
            text: "Start the First Interval"
        }
        SecondaryActionStyle {
            objectName: "focusSecondary"
            text: "Back"
        }
    }
}
