pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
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
            "settings": "\u2699"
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

    // The power sign: a ring open at the top with a bar through the gap.
    Shape {
        visible: icon.item === "quit"
        anchors.centerIn: parent
        width: 14
        height: 14
        ShapePath {
            strokeColor: icon.tint
            strokeWidth: 1.6
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            startX: 3.5; startY: 3.2
            PathArc { x: 10.5; y: 3.2; radiusX: 5.5; radiusY: 5.5; useLargeArc: true; direction: PathArc.Counterclockwise }
        }
        ShapePath {
            strokeColor: icon.tint
            strokeWidth: 1.6
            capStyle: ShapePath.RoundCap
            startX: 7; startY: 0.8
            PathLine { x: 7; y: 6.5 }
        }
    }
}
