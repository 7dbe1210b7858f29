import QtQuick
import Farlook.Kit
import QtQuick.Templates as T

// A button dressed as the filled accent action: semibold label in onAccent on an accent fill
// with a brightening border and an accent glow below. While pressed everything is 0.06
// darker; there is no hover state. The button keeps its own action (clicked) and enabled
// state; set text, or replace contentItem to style the label yourself.
T.Button {
    id: control

    property real radius: 10

    // Brightness lowered by 0.06 on every channel while pressed.
    readonly property real shade: pressed ? 0.06 : 0
    // The glow below the button; read by its effect.
    readonly property color glowColor: {
        const glow = shaded(Glass.accent)
        return Qt.rgba(glow.r, glow.g, glow.b, 0.45)
    }

    function shaded(c: color): color {
        return Qt.rgba(Math.max(0, c.r - shade), Math.max(0, c.g - shade),
                       Math.max(0, c.b - shade), c.a)
    }

    leftPadding: 16
    rightPadding: 16
    topPadding: 11
    bottomPadding: 11
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    hoverEnabled: false
    font.pointSize: Glass.points(13.5)
    font.weight: Font.DemiBold

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.shaded(Glass.onAccent)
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
        color: control.shaded(Glass.accent)
        // The glow needs shader effects; the software scene graph goes without.
        layer.enabled: Glass.shaderEffects
        layer.effect: Glass.shaderEffects ? Qt.createComponent("AccentGlow.qml") : null

        // White at 0.35 in the plus-lighter blend adds 0.35 to each channel of what is
        // under it; under the border that is always the opaque accent fill, so the sum
        // is drawn directly.
        Rectangle {
            anchors.fill: parent
            radius: control.radius
            color: "transparent"
            border.width: 1
            border.color: {
                const under = Glass.accent
                return control.shaded(Qt.rgba(Math.min(1, under.r + 0.35),
                                              Math.min(1, under.g + 0.35),
                                              Math.min(1, under.b + 0.35), 1))
            }
        }
    }
}
