import QtQuick
import Farlook.Kit
import QtQuick.Layouts

// One line of a settings list: a title with an optional caption on the leading side and
// the caller's control (this item's children) pushed to the trailing edge. Fills the
// width it is offered; rounded corners come from the enclosing RowGroup.
Item {
    id: root

    property string title
    // An empty caption is no caption.
    property string caption
    property color captionTint: Glass.slate
    // The title's colour; the inherited foreground of the surrounding text.
    property color foreground: Glass.ink
    default property alias trailing: trailingHolder.data
    property alias color: fill.color
    // Set by the enclosing RowGroup.
    property alias roundsTop: fill.roundsTop
    property alias roundsBottom: fill.roundsBottom

    Layout.fillWidth: true
    implicitWidth: line.implicitWidth + 32
    implicitHeight: line.implicitHeight + 26

    RowLayout {
        id: line
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 13
        anchors.bottomMargin: 13
        spacing: 16

        ColumnLayout {
            spacing: 2
            Layout.alignment: Qt.AlignVCenter

            Text {
                text: root.title
                textFormat: Text.PlainText
                font.pointSize: Glass.points(13.5)
                color: root.foreground
            }
            Text {
                visible: root.caption.length > 0
                text: root.caption
                textFormat: Text.PlainText
                font.pointSize: Glass.points(11.5)
                color: root.captionTint
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }

        Item {
            id: trailingHolder
            readonly property Item control: children.length > 0 ? children[0] : null
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: control ? control.implicitWidth : 0
            implicitHeight: control ? control.implicitHeight : 0
        }
    }

    RowFill {
        id: fill
        z: -1
    }
}
