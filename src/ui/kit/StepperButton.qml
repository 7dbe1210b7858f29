import QtQuick
import Farlook.Kit
import QtQuick.Templates as T

// One of the stepper's two buttons: a glyph on a 26 x 24 pt hit area, on a small glass
// tile when raised. A disabled button shows a faint glyph and ignores clicks. It takes
// focus from Tab and clicks on Space or Enter; losing focus because it became disabled
// (the value reached its bound under the keyboard) says so with focusLostToDisabling().
T.AbstractButton {
    id: control

    property string glyph
    property bool raised: false

    signal focusLostToDisabling()

    implicitWidth: 26
    implicitHeight: 24
    padding: 0
    focusPolicy: Qt.TabFocus

    Keys.onReturnPressed: control.clicked()
    // A screen reader's press acts like a click.
    Accessible.onPressAction: control.clicked()
    Keys.onEnterPressed: control.clicked()
    onActiveFocusChanged: {
        if (!activeFocus && !enabled)
            focusLostToDisabling()
    }

    FocusRing {
        objectName: "focusRing"
        shown: control.visualFocus
        innerRadius: 7
    }

    background: Rectangle {
        radius: 7
        color: control.raised ? Glass.glass : "transparent"
    }

    contentItem: Text {
        text: control.glyph
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pointSize: Glass.points(13)
        color: control.enabled ? Glass.ink : Glass.faint
    }
}
