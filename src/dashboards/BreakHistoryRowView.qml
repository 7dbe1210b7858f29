pragma ComponentBehavior: Bound
import QtQuick
import Farlook.Kit

// One entry row of the break-history table: five cells at the given column
// widths (-1 takes flexibleWidth), a rule above every row but the first.
Item {
    id: root

    required property int index
    required property string rowId
    required property string startedText
    required property string badgeText
    required property string badgeTint
    required property string durationText
    required property string taskText
    required property bool taskIsTitle
    required property string displayText
    property var columnWidths: []
    // The width of the column without a fixed width.
    property real flexibleWidth: 0

    objectName: "historyRow_" + rowId
    implicitHeight: cells.implicitHeight + 24

    function columnWidth(column: int): real {
        const width = root.columnWidths[column] ?? -1
        return width >= 0 ? width : root.flexibleWidth
    }

    Rectangle {
        width: parent.width
        height: 1
        visible: root.index > 0
        color: Glass.rule
    }

    Row {
        id: cells
        x: 18
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        Text {
            width: root.columnWidth(0)
            anchors.verticalCenter: parent.verticalCenter
            text: root.startedText
            textFormat: Text.PlainText
            font.family: Glass.monospaceFamily
            font.pointSize: Glass.points(12.5)
            color: Glass.ink
        }
        Item {
            width: root.columnWidth(1)
            height: badge.implicitHeight
            anchors.verticalCenter: parent.verticalCenter
            TypeBadge {
                id: badge
                objectName: "badge"
                text: root.badgeText
                tint: root.badgeTint === "accent" ? Glass.accent
                    : root.badgeTint === "amber" ? Glass.amber : Glass.slate
            }
        }
        Text {
            width: root.columnWidth(2)
            anchors.verticalCenter: parent.verticalCenter
            text: root.durationText
            textFormat: Text.PlainText
            font.family: Glass.monospaceFamily
            font.pointSize: Glass.points(12.5)
            color: Glass.slate
        }
        Text {
            width: root.columnWidth(3)
            anchors.verticalCenter: parent.verticalCenter
            text: root.taskText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pointSize: Glass.points(12.5)
            color: root.taskIsTitle ? Glass.ink : Glass.slate
        }
        Text {
            width: root.columnWidth(4)
            anchors.verticalCenter: parent.verticalCenter
            text: root.displayText
            textFormat: Text.PlainText
            font.family: Glass.monospaceFamily
            font.pointSize: Glass.points(12.5)
            color: Glass.faint
        }
    }
}
