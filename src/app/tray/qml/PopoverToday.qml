import QtQuick
import QtQuick.Layouts
import Farlook.Kit
import Farlook.App

// Today's figures: completed of finished breaks with their bar, screen time
// and the skipped count.
ColumnLayout {
    spacing: 0

    Eyebrow {
        text: "Today"
        Accessible.name: text
        tint: Glass.faint
        Layout.bottomMargin: 12
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.bottomMargin: 7
        Text {
            text: "Breaks completed"
            Accessible.name: text
            font.pointSize: Glass.points(12.5)
            color: Glass.ink
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "completedText"
            text: PopoverModel.completedText
            Accessible.name: text
            textFormat: Text.PlainText
            font.pointSize: Glass.points(12.5)
            font.weight: Font.DemiBold
            color: Glass.ink
        }
    }
    TrackBar {
        objectName: "completionBar"
        Layout.fillWidth: true
        Layout.bottomMargin: 14
        implicitHeight: 6
        fraction: PopoverModel.completionRate
        tint: Glass.accent
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.bottomMargin: 7
        Text {
            text: "Screen time"
            Accessible.name: text
            font.pointSize: Glass.points(12.5)
            color: Glass.ink
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "screenTimeText"
            text: PopoverModel.screenTimeText
            Accessible.name: text
            textFormat: Text.PlainText
            font.pointSize: Glass.points(12.5)
            font.weight: Font.DemiBold
            color: Glass.ink
        }
    }
    RowLayout {
        Layout.fillWidth: true
        Text {
            text: "Skipped"
            Accessible.name: text
            font.pointSize: Glass.points(12.5)
            color: Glass.slate
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "skippedText"
            text: PopoverModel.skippedText
            Accessible.name: text
            textFormat: Text.PlainText
            font.pointSize: Glass.points(12.5)
            color: Glass.slate
        }
    }
}
