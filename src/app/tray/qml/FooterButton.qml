import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls as Controls
import Farlook.Kit

// One icon button of the popover footer: a sunk background only while pressed,
// the title as tooltip and accessible name.
T.Button {
    id: control

    property string item
    property string title
    property color tint: Glass.ink

    implicitWidth: 30
    implicitHeight: 26
    hoverEnabled: true
    Accessible.name: title
    Controls.ToolTip.visible: hovered
    Controls.ToolTip.text: title
    Controls.ToolTip.delay: 600

    Keys.onReturnPressed: control.clicked()
    // A screen reader's press acts like a click.
    Accessible.onPressAction: control.clicked()
    Keys.onEnterPressed: control.clicked()

    FocusRing {
        shown: control.visualFocus
        innerRadius: 8
    }

    contentItem: FooterIcon {
        item: control.item
        tint: control.tint
    }
    background: Rectangle {
        radius: 8
        color: control.pressed ? Glass.sunk : "transparent"
    }
}
