import QtQuick
import QtQuick.Layouts
import Farlook.Kit
import Farlook.App

// The popover's header: the ring with the phase's countdown beside the state
// eyebrow, the spelled remaining time, the caption and the cycle pill.
RowLayout {
    spacing: 18

    CountdownRing {
        objectName: "ring"
        remaining: PopoverModel.ringRemaining
        label: PopoverModel.ringLabel
        Accessible.name: PopoverModel.ringSpokenLabel
        diameter: 88
        lineWidth: 6
        labelFont: 19
        Layout.preferredWidth: 88
        Layout.preferredHeight: 88
    }

    ColumnLayout {
        spacing: 0
        Layout.fillWidth: true

        Eyebrow {
            objectName: "eyebrow"
            text: PopoverModel.headerEyebrow
            Accessible.name: text
            tint: Glass.faint
        }
        Text {
            objectName: "headerValue"
            Layout.topMargin: 5
            Layout.fillWidth: true
            text: PopoverModel.headerValue
            Accessible.name: text
            textFormat: Text.PlainText
            font.pointSize: Glass.points(16)
            font.weight: Font.DemiBold
            color: Glass.ink
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Paragraph {
            id: caption
            objectName: "headerCaption"
            Layout.topMargin: 4
            Layout.fillWidth: true
            // Two lines are reserved also for a one-line caption, so the
            // popover does not change height between states.
            Layout.preferredHeight: Math.max(implicitHeight, fontMetrics.lineSpacing * 2)
            text: PopoverModel.headerCaption
            Accessible.name: text
            textFormat: Text.PlainText
            font.pointSize: Glass.points(12.5)
            color: Glass.slate
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            verticalAlignment: Text.AlignTop
            FontMetrics { id: fontMetrics; font: caption.font }
        }
        Rectangle {
            objectName: "cyclePill"
            Layout.topMargin: 9
            implicitWidth: pill.implicitWidth + 18
            implicitHeight: pill.implicitHeight + 8
            radius: 8
            color: Glass.sunk

            Row {
                id: pill
                anchors.centerIn: parent
                spacing: 6
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 6; height: 6; radius: 3
                    color: Glass.accent
                }
                Text {
                    objectName: "cycleText"
                    text: PopoverModel.cycleText
                    Accessible.name: text
                    textFormat: Text.PlainText
                    font.pointSize: Glass.points(11.5)
                    color: Glass.slate
                }
            }
        }
    }
}
