pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Farlook.Kit
import Farlook.Dashboards

// The hero card: the countdown ring, the headline and advice for the engine's
// state, the three actions and today's five figures. Every text comes ready
// from the model; a tap only tells the model what was asked.
Item {
    id: root

    property HeroCardModel model
    property real padding: 22

    implicitHeight: row.implicitHeight + 2 * padding

    RowLayout {
        id: row
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        spacing: 26

        CountdownRing {
            objectName: "ring"
            Layout.alignment: Qt.AlignVCenter
            remaining: root.model.ringRemaining
            label: root.model.ringLabel
            Accessible.name: root.model.ringSpokenLabel
            diameter: 132
            lineWidth: 7
            labelFont: 26

            Text {
                objectName: "ringCaption"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 34
                text: root.model.ringCaption
                font.pointSize: Glass.points(10.5)
                color: Glass.faint
            }
        }

        ColumnLayout {
            id: details
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 14

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Paragraph {
                    objectName: "headline"
                    Layout.fillWidth: true
                    // The width its letters ask for, the padding that evens its
                    // lines left out: beside the ring the card's layouts size
                    // to it.
                    Layout.preferredWidth: implicitWidth - leftPadding - rightPadding
                    text: root.model.headline
                    Accessible.name: text
                    wrapMode: Text.Wrap
                    font.pointSize: Glass.points(17)
                    font.weight: Font.DemiBold
                    color: Glass.ink
                }
                Paragraph {
                    objectName: "subhead"
                    Layout.fillWidth: true
                    // The width its letters ask for, the padding that evens its
                    // lines left out: beside the ring the card's layouts size
                    // to it.
                    Layout.preferredWidth: implicitWidth - leftPadding - rightPadding
                    text: root.model.subhead
                    Accessible.name: text
                    wrapMode: Text.Wrap
                    font.pointSize: Glass.points(13)
                    color: Glass.slate
                }
            }

            // The actions wrap too, rather than run past the card's edge, in
            // even rows: no action alone on the last.
            EvenFlow {
                room: details.width
                Layout.preferredWidth: 0
                spacing: 8
                PrimaryActionStyle {
                    objectName: "primaryAction"
                    radius: 11
                    text: root.model.primaryActionLabel
                    enabled: root.model.primaryActionEnabled
                    opacity: enabled ? 1 : 0.45
                    onClicked: root.model.triggerPrimaryAction()
                }
                SecondaryActionStyle {
                    objectName: "postponeAction"
                    radius: 12
                    text: root.model.postponeLabel
                    enabled: root.model.postponeEnabled
                    opacity: enabled ? 1 : 0.45
                    onClicked: root.model.postpone()
                }
                SecondaryActionStyle {
                    objectName: "pauseAction"
                    radius: 12
                    text: root.model.pauseActionLabel
                    onClicked: root.model.triggerPauseAction()
                }
            }

            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Glass.rule }

            // A positioner, not a RowLayout, which wraps onto a second line
            // where the card is too narrow for all five. The figures are made
            // once and each reads its value again when the figures change:
            // figures made anew would be placed while the window draws, which
            // asks for a second frame.
            Flow {
                objectName: "stats"
                Layout.fillWidth: true
                Layout.preferredWidth: 0
                spacing: 22
                Repeater {
                    model: root.model.stats.length
                    Column {
                        id: stat
                        required property int index
                        readonly property var modelData: root.model.stats[index]
                        spacing: 2
                        Text {
                            text: stat.modelData.value
                            Accessible.name: text
                            font.family: Glass.monospaceFamily
                            font.pointSize: Glass.points(15)
                            font.weight: Font.DemiBold
                            color: Glass[stat.modelData.tint]
                        }
                        Text {
                            text: stat.modelData.label
                            Accessible.name: text
                            font.pointSize: Glass.points(11)
                            color: Glass.faint
                        }
                    }
                }
            }
        }
    }
}
