import QtQuick
import Farlook.Kit

// The notice above the cards while the history could not be opened.
Item {
    id: root

    property string text

    implicitHeight: row.implicitHeight + 24

    Row {
        id: row
        x: 12
        y: 12
        width: root.width - 24
        spacing: 10

        Text {
            objectName: "bannerSymbol"
            anchors.verticalCenter: parent.verticalCenter
            text: "\u26A0"
            font.pointSize: Glass.points(14)
            color: Glass.amber
        }
        Text {
            objectName: "bannerText"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - x
            text: root.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pointSize: Glass.points(12.5)
            color: Glass.ink
        }
    }
}
