import QtQuick
import Farlook.Kit

// A notice about the history above a view's content: an amber triangle and
// the text, wrapped to the width given, on an amber tint. Read as one line of
// text by a screen reader.
Rectangle {
    id: root

    property string text

    implicitHeight: row.implicitHeight + 24
    radius: 10
    color: Qt.rgba(Glass.amber.r, Glass.amber.g, Glass.amber.b, 0.12)

    Accessible.role: Accessible.StaticText
    Accessible.name: root.text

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
            Accessible.ignored: true
        }
        Paragraph {
            objectName: "bannerText"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - x
            text: root.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pointSize: Glass.points(12.5)
            color: Glass.ink
            Accessible.ignored: true
        }
    }
}
