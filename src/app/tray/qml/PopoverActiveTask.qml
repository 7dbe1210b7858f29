import QtQuick
import QtQuick.Layouts
import Farlook.Kit
import Farlook.App

// The task the coming breaks are credited to, with its credited count.
RowLayout {
    spacing: 10

    Rectangle {
        implicitWidth: 16
        implicitHeight: 16
        radius: 5
        color: "transparent"
        border.width: 1.5
        border.color: Glass.accent
        Rectangle {
            anchors.centerIn: parent
            width: 6; height: 6; radius: 2
            color: Glass.accent
        }
    }
    ColumnLayout {
        spacing: 1
        Layout.fillWidth: true
        Text {
            objectName: "activeTaskTitle"
            Layout.fillWidth: true
            text: PopoverModel.activeTaskTitle
            textFormat: Text.PlainText
            font.pointSize: Glass.points(12.5)
            color: Glass.ink
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Text {
            text: "Active task · credited each interval"
            font.pointSize: Glass.points(11)
            color: Glass.faint
        }
    }
    Text {
        objectName: "activeTaskCount"
        Layout.leftMargin: 8
        text: PopoverModel.activeTaskCount
        textFormat: Text.PlainText
        font.family: Glass.monospaceFamily
        font.pointSize: Glass.points(12)
        font.weight: Font.DemiBold
        color: Glass.ink
    }
}
