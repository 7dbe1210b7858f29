import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls as Controls
import Farlook.Kit

// The main window's gear: opens the settings window on its first pane.
T.Button {
    id: control

    implicitWidth: 28
    implicitHeight: 28
    hoverEnabled: true
    Accessible.name: "Open Settings"
    Controls.ToolTip.visible: hovered
    Controls.ToolTip.text: "Open Settings"
    Controls.ToolTip.delay: 600

    Keys.onReturnPressed: control.clicked()
    // A screen reader's press acts like a click.
    Accessible.onPressAction: control.clicked()
    Keys.onEnterPressed: control.clicked()

    FocusRing {
        shown: control.visualFocus
        innerRadius: 9
    }

    contentItem: Text {
        text: "\u2699"
        font.pointSize: Glass.points(12)
        color: Glass.ink
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 9
        color: Glass.glass2
        border.width: 1
        border.color: Glass.hairline
    }
}
