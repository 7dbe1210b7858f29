pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Farlook.Kit
import Farlook.Settings

// The Appearance pane: three preview cards and the "Mode" pills, both choosing
// the same stored mode. The theme follows the stored key, so every window
// turns at once.
PaneFrame {
    id: pane

    objectName: "AppearancePane"
    title: "Appearance"
    subtitle: "Farlook can follow the system or stay in one palette."

    AppearancePaneModel {
        id: model
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        Repeater {
            model: model.options
            delegate: Rectangle {
                id: card
                required property var modelData
                readonly property bool chosen: modelData.value === model.appearance
                readonly property string mode: modelData.value

                objectName: "appearanceCard-" + mode
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: cardColumn.implicitHeight + 20
                radius: 15
                color: chosen ? Qt.alpha(Glass.accent, 0.1) : Glass.glass2
                border.width: 1
                border.color: chosen ? Qt.alpha(Glass.accent, 0.5) : Glass.hairline

                ColumnLayout {
                    id: cardColumn
                    anchors.fill: parent
                    anchors.margins: 10
                    spacing: 10

                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 54
                        radius: 9
                        color: card.mode === "light" ? Qt.rgba(0.93, 0.95, 0.96, 1)
                             : card.mode === "dark" ? Qt.rgba(0.04, 0.07, 0.09, 1) : Glass.glass
                        border.width: 1
                        border.color: card.mode === "dark" ? Qt.rgba(1, 1, 1, 0.14)
                                                            : Qt.rgba(1, 1, 1, 0.7)
                        Row {
                            anchors.centerIn: parent
                            spacing: 5
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 9
                                height: 9
                                radius: 4.5
                                color: Glass.accent
                            }
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 34
                                height: 5
                                radius: 2
                                color: card.mode === "light" ? Qt.rgba(0.05, 0.10, 0.13, 0.55)
                                     : card.mode === "dark" ? Qt.rgba(1, 1, 1, 0.55)
                                                            : Qt.alpha(Glass.slate, 0.6)
                            }
                        }
                    }
                    Text {
                        text: card.modelData.label
                        font.pointSize: Glass.points(12.5)
                        font.weight: card.chosen ? Font.DemiBold : Font.Normal
                        color: card.chosen ? Glass.accent : Glass.slate
                    }
                }
                ActionArea {
                    objectName: "appearanceAction"
                    name: card.modelData.label
                    role: Accessible.RadioButton
                    chosen: card.chosen
                    ringRadius: card.radius
                    selectsOnArrow: true
                    onActivated: model.select(card.mode)
                }
            }
        }
    }

    RowGroup {
        Layout.topMargin: 20
        Layout.fillWidth: true
        SettingRow {
            title: "Mode"
            caption: model.caption
            captionTint: Glass.faint
            SegmentedPills {
                objectName: "appearancePills"
                options: model.options
                selection: model.appearance
                accentSelection: true
                onActivated: value => model.select(value)
            }
        }
    }

    Paragraph {
        Layout.topMargin: 14
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        text: "Applied to the whole app, so the break overlays and the tray popover follow it too."
        font.pointSize: Glass.points(10)
        font.family: Glass.monospaceFamily
        color: Glass.faint
    }
}
