import QtQuick
import Farlook.Kit

// The circular countdown: a rule-coloured track, an accent arc from twelve o'clock
// clockwise over the share still to run, and the caller's label in the middle. The
// strokes are centred on the circle, so half the line width reaches beyond the
// diameter x diameter frame. Each change of remaining sweeps the arc linearly over one
// second, in steps of about stepPixels, where the change moves the arc's end by a
// device pixel or more; smaller changes are drawn once they add up to a pixel, and
// while no one can see the ring the arc simply follows. The label changes at once.
Item {
    id: root

    property real remaining: 1
    // The label's own text: a countdown writes it every second, and a
    // property of the ring's own would copy each new text into the script
    // heap first.
    property alias label: labelText.text
    property real diameter: 88
    property real lineWidth: 6
    property real labelFont: 22
    // Assistive technology reads the label; a caller with the time left in words
    // ("18 minutes 42 seconds to the next break") sets Accessible.name to them,
    // straight from its model: a property of the ring's own would copy each
    // second's words into the script heap first.
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    // Never below 0.0001: the round caps then leave a dot at the top, so a displayed
    // ring never shows an empty track.
    // Not a number reads as nothing left.
    readonly property real shownShare: isNaN(remaining) ? 0.0001
                                                        : Math.min(1, Math.max(0.0001, remaining))
    // The share the arc is drawn at; it follows shownShare, sweeping where that shows.
    property real sweep: 1
    readonly property bool sweeping: stepper.running
    // How far the arc's end moves a step, in device pixels: a short break's arc
    // still runs smoothly, at half the frames of single-pixel steps.
    readonly property real stepPixels: 2

    // The whole circumference in device pixels.
    readonly property real arcPixels: Math.PI * diameter * Screen.devicePixelRatio
    // A hidden or minimised window shows nothing, so nothing is swept there.
    readonly property bool onScreen: visible && Window.visibility !== Window.Hidden
                                     && Window.visibility !== Window.Minimized

    // The share the last change came from: its distance to the new one is the step.
    property real previousShare: 1

    onShownShareChanged: follow()
    onOnScreenChanged: follow()
    Component.onCompleted: {
        stepper.stop()
        sweep = shownShare
        previousShare = shownShare
    }

    // A step of a device pixel or more sweeps, moving the arc's end by about stepPixels
    // device pixels a step, so a long phase's slow arc costs a few frames a second. A smaller
    // step draws nothing: the arc waits until it is a whole pixel behind and then
    // catches up at once. A timer rather than an animation: a running animation makes
    // the window draw at the display's rate whether or not anything moved.
    function follow() {
        const step = Math.abs(shownShare - previousShare) * arcPixels
        previousShare = shownShare
        if (!onScreen) {
            stepper.stop()
            sweep = shownShare
            return
        }
        const behind = Math.abs(shownShare - sweep) * arcPixels
        if (step < 1) {
            stepper.stop()
            if (behind >= 1)
                sweep = shownShare
            return
        }
        stepper.from = sweep
        stepper.to = shownShare
        stepper.startedAt = Date.now()
        stepper.interval = Math.min(1000, Math.max(16, Math.floor(1000 * stepPixels / behind)))
        stepper.restart()
    }

    Timer {
        id: stepper
        property real from
        property real to
        property double startedAt
        repeat: true
        onTriggered: {
            const done = (Date.now() - startedAt) / 1000
            if (done >= 1) {
                stop()
                root.sweep = to
            } else {
                root.sweep = from + (to - from) * done
            }
        }
    }

    implicitWidth: diameter
    implicitHeight: diameter

    // The track: a circle of the line's width, centred on the diameter. A
    // rectangle rather than a shape, which the software renderer paints again
    // on every frame of the window.
    Rectangle {
        id: track
        Accessible.ignored: true
        x: (root.width - root.diameter - root.lineWidth) / 2
        y: (root.height - root.diameter - root.lineWidth) / 2
        width: root.diameter + root.lineWidth
        height: root.diameter + root.lineWidth
        radius: width / 2
        color: "transparent"
        border.color: Glass.rule
        border.width: root.lineWidth
        antialiasing: true
    }

    ArcStroke {
        id: arc
        objectName: "arc"
        Accessible.ignored: true
        anchors.fill: track
        color: Glass.accent
        lineWidth: root.lineWidth
        share: root.sweep
    }

    Text {
        id: labelText
        objectName: "label"
        Accessible.ignored: true
        anchors.centerIn: parent
        textFormat: Text.PlainText
        font.family: Glass.monospaceFamily
        font.pointSize: Glass.points(root.labelFont)
        font.weight: Font.DemiBold
        color: Glass.ink
    }
}
