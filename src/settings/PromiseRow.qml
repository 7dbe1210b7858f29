import QtQuick
import QtQuick.Layouts
import Farlook.Kit

// One promise of the welcome page: an accent bullet, a title and a body that
// wraps onto as many lines as it needs, padded `padding` above and below
// (the page gives up some of it in a short window).
Item {
    id: promise

    property string title
    property string body
    property real padding: 14
    // The texts' height, which the padding does not change.
    readonly property real textHeight: line.implicitHeight
    // Set by the RowGroup.
    property alias roundsTop: fill.roundsTop
    property alias roundsBottom: fill.roundsBottom

    implicitHeight: line.implicitHeight + 2 * padding

    RowFill {
        id: fill
    }
    RowLayout {
        id: line
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: promise.padding
        anchors.bottomMargin: promise.padding
        spacing: 13
        Rectangle {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 6
            implicitWidth: 7
            implicitHeight: 7
            radius: 2
            color: Glass.accent
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Text {
                text: promise.title
                Accessible.name: text
                font.pointSize: Glass.points(13.5)
                font.weight: Font.DemiBold
                color: Glass.ink
            }
            Paragraph {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                text: promise.body
                Accessible.name: text
                font.pointSize: Glass.points(12.5)
                color: Glass.slate
            }
        }
    }
}
