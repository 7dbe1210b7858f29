import QtQuick
import Farlook.App
import QtQuick.Layouts
import QtQuick.Shapes
import Farlook.Kit

// The break on one display: the backdrop, a breathing halo behind the
// countdown ring, the instruction, and the ways out the settings allow. Every
// text and decision comes from the model; this file only lays them out.
Item {
    id: overlay

    required property BreakOverlayModel model

    readonly property bool isLong: model.isLong
    // Only on screen: a window made ahead of its break stays still while hidden.
    readonly property bool breathing: overlay.Window.visibility !== Window.Hidden
                                      && overlay.Window.visibility !== Window.Minimized
    focus: true
    Keys.onEscapePressed: model.escapePressed()

    Backdrop {
        anchors.fill: parent
        variant: Backdrop.Dense
    }

    // Clicks never reach the windows below.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 96, 900)
        spacing: overlay.isLong ? 24 : 26

        Text {
            Layout.alignment: Qt.AlignHCenter
            visible: overlay.isLong
            text: overlay.model.caption
            Accessible.name: text
            color: Glass.accent
            font.family: Glass.monospaceFamily
            font.pixelSize: 11
            font.weight: Font.Medium
            font.letterSpacing: 2
        }

        Item {
            id: ring
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: halo.size
            implicitHeight: halo.size

            // The breathing halo: an accent disc whose edge fades out over the
            // blur radius, swelling to 1.06 and back for as long as the view lives.
            // The disc is drawn once into a texture; breathing only scales that.
            Shape {
                id: halo
                readonly property real size: overlay.isLong ? 320 : 280
                readonly property real blur: overlay.isLong ? 40 : 30
                anchors.centerIn: parent
                width: size + 2 * blur
                height: size + 2 * blur
                opacity: overlay.isLong ? 0.14 : 0.12
                layer.enabled: true
                layer.smooth: true
                ShapePath {
                    strokeColor: "transparent"
                    fillGradient: RadialGradient {
                        centerX: halo.width / 2; centerY: halo.height / 2
                        centerRadius: halo.width / 2
                        focalX: centerX; focalY: centerY
                        GradientStop { position: 0; color: Glass.accent }
                        GradientStop { position: (halo.size - 2 * halo.blur) / halo.width; color: Glass.accent }
                        GradientStop { position: 1; color: "transparent" }
                    }
                    PathAngleArc {
                        centerX: halo.width / 2; centerY: halo.height / 2
                        radiusX: halo.width / 2; radiusY: halo.height / 2
                        startAngle: 0; sweepAngle: 360
                    }
                }
                Breathing {
                    objectName: "haloBreathing"
                    target: halo
                    running: overlay.breathing
                    peak: 1.06
                    period: overlay.isLong ? 7000 : 5000
                }
            }

            CountdownRing {
                objectName: "countdownRing"
                anchors.centerIn: parent
                remaining: overlay.model.ringShare
                label: overlay.model.ringLabel
                Accessible.name: overlay.model.ringSpokenLabel
                diameter: overlay.isLong ? 260 : 230
                lineWidth: overlay.isLong ? 9 : 8
                labelFont: overlay.isLong ? 60 : 58
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 11

            Text {
                Layout.alignment: Qt.AlignHCenter
                text: overlay.model.title
                Accessible.name: text
                color: Glass.ink
                font.pixelSize: 31
                font.weight: Font.DemiBold
                font.letterSpacing: -0.9
            }
            Paragraph {
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 520
                text: overlay.model.subtitle
                Accessible.name: text
                color: Glass.slate
                font.pixelSize: 15
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
            }
        }

        CadenceCard {
            Layout.alignment: Qt.AlignHCenter
            visible: overlay.isLong
            model: overlay.model
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 12

            BreakActions {
                model: overlay.model
            }

            Text {
                visible: !overlay.isLong
                text: overlay.model.coverageNote
                Accessible.name: text
                color: Glass.faint
                font.family: Glass.monospaceFamily
                font.pixelSize: 11
            }
        }
    }
}
