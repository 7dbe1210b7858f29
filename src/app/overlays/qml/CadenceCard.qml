pragma ComponentBehavior: Bound
import QtQuick
import Farlook.App
import QtQuick.Layouts
import Farlook.Kit

// The long break's cadence: one dot per work interval of the cycle, the last
// one ringed, and an optional plain "Skip".
GlassSurface {
    id: card

    required property BreakOverlayModel model

    radius: 12

    RowLayout {
        spacing: 9

        Item { implicitWidth: 7 }

        Repeater {
            model: card.model.cadenceDots
            Rectangle {
                id: dot
                required property int index
                implicitWidth: 8
                implicitHeight: 8
                radius: 4
                color: Glass.accent
                Rectangle {
                    visible: dot.index === card.model.cadenceDots - 1
                    anchors.fill: parent
                    radius: 4
                    color: "transparent"
                    border.width: 4
                    border.color: Qt.rgba(Glass.accent.r, Glass.accent.g, Glass.accent.b, 0.25)
                }
            }
        }

        Rectangle {
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            implicitWidth: 1
            implicitHeight: 14
            color: Glass.rule
        }

        Text {
            Layout.topMargin: 9
            Layout.bottomMargin: 9
            text: card.model.cadenceText
            Accessible.name: text
            color: Glass.slate
            font.pixelSize: 12
        }

        Text {
            visible: card.model.showCadenceSkip
            Layout.leftMargin: 4
            text: "Skip"
            color: Glass.faint
            font.pixelSize: 12
            ActionArea {
                name: "Skip"
                ringRadius: 4
                onActivated: card.model.skip()
            }
        }

        Item { implicitWidth: 7 }
    }
}
