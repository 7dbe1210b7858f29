import QtQuick
import Farlook.Kit
import QtQuick.Templates as T

// A button dressed as the quieter glass action: ink label on a light glass fill with a
// hairline border; the fill turns to the denser glass while pressed. No hover state. The
// button keeps its own action (clicked) and enabled state; set text, or replace
// contentItem to style the label yourself.
T.Button {
    id: control

    property real radius: 10

    leftPadding: 16
    rightPadding: 16
    topPadding: 10
    bottomPadding: 10
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    hoverEnabled: false
    font.pointSize: Glass.points(13)

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: Glass.ink
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    // Space clicks through the template; Enter and Return too, as in dialogs.
    Keys.onReturnPressed: control.clicked()
    // A screen reader's press acts like a click.
    Accessible.onPressAction: control.clicked()
    Keys.onEnterPressed: control.clicked()

    FocusRing {
        objectName: "focusRing"
        shown: control.visualFocus
        innerRadius: control.radius
    }

    background: Rectangle {
        radius: control.radius
        color: control.pressed ? Glass.glass : Glass.glass2
        border.width: 1
        border.color: Glass.hairline
    }
}
