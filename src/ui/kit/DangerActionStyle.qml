import QtQuick
import Farlook.Kit

// The destructive action of a dialog: danger text on a faint danger fill with a
// danger border, denser while pressed. Otherwise as SecondaryActionStyle.
SecondaryActionStyle {
    id: control

    radius: 11

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: Glass.danger
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: control.radius
        color: Qt.alpha(Glass.danger, control.pressed ? 0.2 : 0.12)
        border.width: 1
        border.color: Qt.alpha(Glass.danger, 0.35)
    }
}
