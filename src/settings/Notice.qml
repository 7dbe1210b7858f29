import QtQuick
import QtQuick.Layouts
import Farlook.Kit
import Farlook.Settings

// An amber notice across the pane's column: a type badge and a wrapping text,
// on a faint amber fill, with an optional amber border.
Rectangle {
    id: notice

    property string badge
    property string text
    property bool bordered: false

    Layout.fillWidth: true
    implicitHeight: line.implicitHeight + 24
    radius: 12
    color: Qt.alpha(Glass.amber, 0.12)
    border.width: notice.bordered ? 1 : 0
    border.color: Qt.alpha(Glass.amber, 0.3)

    RowLayout {
        id: line
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 12

        TypeBadge {
            text: notice.badge
            Accessible.name: text
            tint: Glass.amber
        }
        Paragraph {
            Layout.fillWidth: true
            text: notice.text
            Accessible.name: text
            wrapMode: Text.WordWrap
            font.pointSize: Glass.points(12.5)
            color: Glass.slate
        }
    }
}
