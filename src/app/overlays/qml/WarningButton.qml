import QtQuick
import QtQuick.Templates as T
import Farlook.Kit

// The warning card's buttons: the accent "Start Now" (prominent), the narrow
// monospaced snooze buttons (compact), and the plain "Dismiss".
T.Button {
    id: control

    property bool prominent: false
    property bool compact: false

    leftPadding: compact ? 10 : 0
    rightPadding: compact ? 10 : 0
    topPadding: 9
    bottomPadding: 9
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    hoverEnabled: true
    // Shown without taking focus: reached with Tab once the person moves there.
    focusPolicy: Qt.TabFocus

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
        horizontalAlignment: Text.AlignHCenter
        color: control.prominent ? Glass.onAccent : Glass.ink
        font.pixelSize: 13
        font.weight: control.prominent || control.compact ? Font.DemiBold : Font.Medium
        font.family: control.compact ? Glass.monospaceFamily : control.font.family
    }

    background: Rectangle {
        radius: 11
        color: control.prominent
               ? (control.down ? Qt.rgba(Glass.accentFill.r, Glass.accentFill.g, Glass.accentFill.b, 0.85)
                               : Glass.accentFill)
               : (control.down ? Glass.rule : Glass.sunk)
        border.width: control.prominent ? 0 : 1
        border.color: Glass.hudBorder
    }
}
