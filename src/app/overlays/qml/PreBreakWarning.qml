pragma ComponentBehavior: Bound
import QtQuick
import Farlook.App
import QtQuick.Controls
import QtQuick.Layouts
import Farlook.Kit

// The pre-break warning card: a pulsing counter, the title, a progress bar
// over the warning lead and the four responses. 400 px wide plus a 10 px
// transparent margin for the shadow. Dragging its background moves the panel
// (dragged(dx, dy)); the panel itself has no frame to grab.
Item {
    id: root

    required property PreBreakWarningModel model
    property real radius: 18
    // Only on screen: a panel made ahead of its warning stays still while hidden.
    readonly property bool pulsing: root.Window.visibility !== Window.Hidden

    signal dragged(real dx, real dy)

    implicitWidth: card.width + 20

    // Announced as it appears; the panel never takes the keyboard from the work in front.
    Accessible.role: Accessible.Notification
    Accessible.name: root.model.title
    implicitHeight: card.height + 20

    // Shadow: black at 0.22, 8 px down, faded over the margin.
    Rectangle {
        x: card.x - 4
        y: card.y + 4
        width: card.width + 8
        height: card.height + 8
        radius: root.radius + 4
        color: Qt.rgba(0, 0, 0, 0.11)
    }

    Rectangle {
        id: card
        x: 10
        y: 10
        width: 400
        height: column.implicitHeight
        radius: root.radius
        color: Glass.hudFill
        border.width: 1
        border.color: Glass.hudBorder
        clip: true

        MouseArea {
            anchors.fill: parent
            property point pressedAt
            onPressed: mouse => pressedAt = mapToGlobal(mouse.x, mouse.y)
            onPositionChanged: mouse => {
                const now = mapToGlobal(mouse.x, mouse.y)
                root.dragged(now.x - pressedAt.x, now.y - pressedAt.y)
                pressedAt = now
            }
        }

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 18
                Layout.rightMargin: 18
                Layout.topMargin: 16
                Layout.bottomMargin: 18
                spacing: 14

                Item {
                    implicitWidth: 42
                    implicitHeight: 42

                    Rectangle {
                        id: counter
                        anchors.fill: parent
                        radius: 21
                        color: Glass.accentFill
                        // Swelled as a picture: drawn in software, a rounded
                        // rectangle that is scaled gets steps where its corners meet.
                        layer.enabled: true
                        layer.smooth: true
                        // The whole pulse moves the edge under a pixel: quarter-pixel
                        // steps look as smooth as a frame each refresh.
                        Breathing {
                            target: counter
                            running: root.pulsing
                            peak: 1.04
                            period: 2000
                            stepPixels: 0.25
                        }
                    }
                    // Over the disc, not in its layer: with a graphics card's
                    // renderer the layer's picture of a new figure reached the
                    // screen with its next step, up to half a second after the
                    // title beside it.
                    Text {
                        anchors.centerIn: parent
                        scale: counter.scale
                        text: root.model.counterText
                        color: Glass.onAccent
                        font.family: Glass.monospaceFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    Text {
                        text: root.model.title
                        color: Glass.ink
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                    Paragraph {
                        Layout.fillWidth: true
                        // The row's room, not the text's own width: evening its
                        // lines out pads it, which would ask the row for more.
                        Layout.preferredWidth: 1
                        text: "Find a stopping point. Dismissing keeps the break."
                        Accessible.name: text
                        color: Glass.slate
                        font.pixelSize: 13
                        wrapMode: Text.WordWrap
                    }
                }
            }

            TrackBar {
                Layout.fillWidth: true
                implicitHeight: 4
                fraction: root.model.progress
                tint: Glass.accent
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 18
                Layout.rightMargin: 18
                Layout.topMargin: 16
                Layout.bottomMargin: 14
                spacing: 8

                WarningButton {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: "Dismiss"
                    onClicked: root.model.dismiss()
                }
                RowLayout {
                    visible: root.model.snoozeOffers.length > 0
                    spacing: 4
                    Repeater {
                        model: root.model.snoozeOffers
                        WarningButton {
                            required property var modelData
                            compact: true
                            text: modelData.label
                            ToolTip.text: modelData.spokenLabel
                            ToolTip.visible: hovered
                            ToolTip.delay: 500
                            Accessible.name: modelData.spokenLabel
                            onClicked: root.model.snooze(modelData.seconds)
                        }
                    }
                }
                WarningButton {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    prominent: true
                    text: "Start Now"
                    onClicked: root.model.startNow()
                }
            }

            Text {
                visible: root.model.snoozeOffers.length > 0
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 12
                text: "Snooze: +1, +3 or +5 minutes"
                color: Glass.faint
                font.family: Glass.monospaceFamily
                font.pixelSize: 10
            }
        }
    }
}
