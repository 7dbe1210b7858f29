import QtQuick
import QtQuick.Templates as T
import Farlook.Kit

// A plain text button in the accent colour, as a row's secondary action
// ("Configure", "Allow…"): no fill, no border; dimmed while disabled.
T.Button {
    id: control

    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    hoverEnabled: false
    font.pointSize: Glass.points(12)

    Keys.onReturnPressed: control.clicked()
    // A screen reader's press acts like a click.
    Accessible.onPressAction: control.clicked()
    Keys.onEnterPressed: control.clicked()

    FocusRing {
        shown: control.visualFocus
        innerRadius: 4
    }

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: Glass.accent
        opacity: control.enabled ? (control.pressed ? 0.6 : 1) : 0.4
        verticalAlignment: Text.AlignVCenter
    }
}
