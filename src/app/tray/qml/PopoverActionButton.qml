import QtQuick
import QtQuick.Templates as T
import Farlook.Kit

// A quick action of the popover: the accent fill with a glow when prominent,
// glass otherwise; drawn the same whether enabled or not.
T.Button {
    id: control

    property bool prominent: false

    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    topPadding: 10
    bottomPadding: 10
    leftPadding: 4
    rightPadding: 4
    hoverEnabled: false
    font.pointSize: Glass.points(12.5)
    font.weight: prominent ? Font.DemiBold : Font.Normal

    Keys.onReturnPressed: control.clicked()
    // A screen reader's press acts like a click.
    Accessible.onPressAction: control.clicked()
    Keys.onEnterPressed: control.clicked()

    FocusRing {
        shown: control.visualFocus
        innerRadius: 11
    }

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.prominent ? Glass.onAccent : Glass.ink
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Item {
        // The glow: the accent at 0.35 below the prominent button.
        Rectangle {
            visible: control.prominent
            anchors.fill: parent
            anchors.topMargin: 5
            anchors.bottomMargin: -5
            radius: 11
            color: Qt.rgba(Glass.accent.r, Glass.accent.g, Glass.accent.b, 0.35 / 3)
        }
        Rectangle {
            anchors.fill: parent
            radius: 11
            color: control.prominent ? Glass.accent
                                     : (control.pressed ? Glass.glass : Glass.glass2)
            border.width: control.prominent ? 0 : 1
            border.color: Glass.hairline
        }
    }
}
