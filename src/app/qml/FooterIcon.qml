import QtQuick
import Farlook.Kit

// The footer's small pictures, drawn from plain shapes so they need no icon
// theme: bars, a list card, a checklist, a clock with a turning arrow, a gear
// and the power sign.
Item {
    id: icon

    property string item
    property color tint: Glass.ink

    implicitWidth: 16
    implicitHeight: 16

    Text {
        anchors.centerIn: parent
        visible: glyph !== ""
        readonly property string glyph: ({
            "usageDetail": "\u2630",
            "tasks": "\u2611",
            "breaks": "\u21BB",
            "settings": "\u2699",
            "quit": "\u23FB"
        })[icon.item] ?? ""
        text: glyph
        font.pointSize: Glass.points(13)
        font.weight: Font.Medium
        color: icon.tint
    }

    Row {
        visible: icon.item === "screenTime"
        anchors.centerIn: parent
        spacing: 2
        Repeater {
            model: [7, 12, 9]
            Rectangle {
                required property int modelData
                anchors.bottom: parent.bottom
                width: 3
                height: modelData
                radius: 1
                color: icon.tint
            }
        }
    }
}
