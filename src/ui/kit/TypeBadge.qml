import QtQuick
import Farlook.Kit

// The small upper-case tag naming a kind of thing: text and a faint fill of the same
// tint. Grows with its text; never truncates.
Item {
    id: root

    property string text
    property color tint: Glass.slate

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 6

    Rectangle {
        anchors.fill: parent
        radius: 5
        color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, root.tint.a * 0.14)
    }

    Text {
        id: label
        objectName: "label"
        anchors.centerIn: parent
        text: root.text.toUpperCase()
        textFormat: Text.PlainText
        font.family: Glass.monospaceFamily
        font.pointSize: Glass.points(9.5)
        font.weight: Font.DemiBold
        font.letterSpacing: 0.8
        color: root.tint
    }
}
