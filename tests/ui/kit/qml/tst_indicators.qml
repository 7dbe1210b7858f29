import QtQuick
import QtTest
import Farlook.Kit

KitTestCase {
    name: "Indicators"

    function colourOf(c) {
        return Qt.rgba(c.r, c.g, c.b, c.a).toString()
    }

    Component {
        id: ring
        CountdownRing { diameter: 88; lineWidth: 6; labelFont: 22; label: "4:59" }
    }

    function test_ringClampsShare_data() {
        return [
            { tag: "all left", remaining: 1, share: 1 },
            { tag: "half", remaining: 0.5, share: 0.5 },
            { tag: "nothing left", remaining: 0, share: 0.0001 },
            { tag: "negative", remaining: -0.2, share: 0.0001 },
            { tag: "over the top", remaining: 1.3, share: 1 },
            { tag: "not a number", remaining: NaN, share: 0.0001 },
        ]
    }

    function test_ringClampsShare(data) {
        const item = createTemporaryObject(ring, this, { remaining: data.remaining })
        fuzzyCompare(item.shownShare, data.share, 1e-12)
        // The first value is drawn without an animation from a default.
        fuzzyCompare(item.sweep, data.share, 1e-12)
        compare(item.width, 88)
        compare(item.height, 88)
    }

    function test_ringSweepsToNewShare() {
        const item = createTemporaryObject(ring, this, { remaining: 0.5 })
        item.remaining = 0.49
        // Animated: not there at once, there once the second has run.
        verify(item.sweep > 0.49)
        tryCompare(item, "sweep", 0.49, 3000)
    }

    // How far one engine second moves the arc's end decides whether the ring sweeps:
    // pi x diameter x the step's share, in device pixels (1 per point here). A smaller
    // step is not drawn until the steps add up to a pixel.
    function test_ringSweepsOnlyStepsThatShow_data() {
        return [
            { tag: "20-minute interval, popover ring (0.23 px)", diameter: 88, step: 1 / 1200, sweeps: false },
            { tag: "20-minute interval, hero ring (0.35 px)", diameter: 132, step: 1 / 1200, sweeps: false },
            { tag: "just under a pixel (0.99 px)", diameter: 132, step: 1 / 420, sweeps: false },
            { tag: "just over a pixel (1.04 px)", diameter: 132, step: 1 / 400, sweeps: true },
            { tag: "5-minute break, overlay ring (2.7 px)", diameter: 260, step: 1 / 300, sweeps: true },
            { tag: "20-second break, popover ring (13.8 px)", diameter: 88, step: 1 / 20, sweeps: true },
        ]
    }

    function test_ringSweepsOnlyStepsThatShow(data) {
        compare(Screen.devicePixelRatio, 1, "the table's pixel figures assume one device pixel a point")
        const item = createTemporaryObject(ring, this, { diameter: data.diameter, remaining: 0.5 })
        verify(!item.sweeping)
        if (data.sweeps) {
            item.remaining = 0.5 - data.step
            verify(item.sweeping)
            verify(item.sweep > 0.5 - data.step)
            tryCompare(item, "sweeping", false, 3000)
            fuzzyCompare(item.sweep, 0.5 - data.step, 1e-12)
            // The next second's step is judged the same way.
            item.remaining = 0.5 - 2 * data.step
            verify(item.sweeping)
            return
        }
        // Each step leaves the arc where it is until they add up to a pixel, which is
        // then drawn at once; nothing sweeps meanwhile.
        const pixel = 1 / (Math.PI * data.diameter)
        let steps = 0
        while ((steps + 1) * data.step < pixel) {
            steps++
            item.remaining = 0.5 - steps * data.step
            verify(!item.sweeping)
            compare(item.sweep, 0.5, "after " + steps + " step(s)")
        }
        item.remaining = 0.5 - (steps + 1) * data.step
        verify(!item.sweeping)
        fuzzyCompare(item.sweep, 0.5 - (steps + 1) * data.step, 1e-12)
    }

    Component {
        id: hiddenWindow
        Window {
            visible: false
            width: 300
            height: 300
            property alias ring: hiddenRing
            CountdownRing { id: hiddenRing; diameter: 260; remaining: 0.5 }
        }
    }

    // Nothing sweeps where no one can see it: a hidden window, a ring made invisible,
    // and a window hidden half-way through a sweep, which then shows the new share.
    function test_ringDoesNotSweepUnseen() {
        const window = createTemporaryObject(hiddenWindow, this)
        window.ring.remaining = 0.25
        verify(!window.ring.sweeping)
        compare(window.ring.sweep, 0.25)

        window.visible = true
        tryVerify(() => window.ring.onScreen)
        window.ring.remaining = 0.5
        verify(window.ring.sweeping)
        window.visible = false
        verify(!window.ring.sweeping)
        compare(window.ring.sweep, 0.5)

        const item = createTemporaryObject(ring, this, { diameter: 260, remaining: 0.5, visible: false })
        item.remaining = 0.25
        verify(!item.sweeping)
        compare(item.sweep, 0.25)
    }

    Component {
        id: breathingDisc
        Rectangle {
            id: disc
            width: 340
            height: 340
            property alias breathing: breath
            Breathing { id: breath; target: disc }
        }
    }

    // The swell's shape, and steps that move the edge by about stepPixels at its
    // fastest and never by more.
    function test_breathingSteps_data() {
        return [
            { tag: "short-break halo", size: 340, peak: 1.06, period: 5000, stepPixels: 1 },
            { tag: "long-break halo", size: 400, peak: 1.06, period: 7000, stepPixels: 1 },
            { tag: "warning counter", size: 42, peak: 1.04, period: 2000, stepPixels: 0.25 },
        ]
    }

    function test_breathingSteps(data) {
        const disc = createTemporaryObject(breathingDisc, this, { width: data.size, height: data.size })
        const breath = disc.breathing
        breath.peak = data.peak
        breath.period = data.period
        breath.stepPixels = data.stepPixels
        fuzzyCompare(breath.scaleAt(0), 1, 1e-9)
        fuzzyCompare(breath.scaleAt(data.period / 2), (1 + data.peak) / 2, 1e-9)
        fuzzyCompare(breath.scaleAt(data.period), data.peak, 1e-9)
        fuzzyCompare(breath.scaleAt(2 * data.period), 1, 1e-9)
        let largest = 0
        for (let t = 0; t < 2 * data.period; t += 5) {
            const moved = Math.abs(breath.scaleAt(t + breath.interval) - breath.scaleAt(t)) * data.size / 2
            largest = Math.max(largest, moved)
        }
        verify(largest <= data.stepPixels * 1.01, "largest step " + largest)
        verify(largest >= data.stepPixels * 0.9, "largest step " + largest)
    }

    function test_breathingRunsAndRests() {
        const disc = createTemporaryObject(breathingDisc, this)
        compare(disc.scale, 1)
        disc.breathing.running = true
        tryVerify(() => disc.scale > 1)
        disc.breathing.running = false
        compare(disc.scale, 1)
    }

    function test_ringLabel() {
        inBothAppearances(ring, {}, function (item) {
            const label = findChild(item, "label")
            compare(label.text, "4:59")
            compare(label.textFormat, Text.PlainText)
            compare(label.font.family, Glass.monospaceFamily)
            compare(label.font.weight, Font.DemiBold)
            compare(colourOf(label.color), colourOf(Glass.ink))
        })
    }

    Component {
        id: bar
        TrackBar { width: 200; height: 6 }
    }

    function test_trackBarFill_data() {
        return [
            { tag: "empty", fraction: 0, width: 0 },
            { tag: "a quarter", fraction: 0.25, width: 50 },
            { tag: "full", fraction: 1, width: 200 },
            { tag: "over full", fraction: 1.7, width: 200 },
            { tag: "negative", fraction: -0.3, width: 0 },
            { tag: "not a number", fraction: NaN, width: 0 },
        ]
    }

    function test_trackBarFill(data) {
        inBothAppearances(bar, { fraction: data.fraction, tint: Glass.amber }, function (item) {
            const fill = findChild(item, "fill")
            compare(fill.width, data.width)
            compare(fill.x, 0)
            compare(fill.height, 6)
            compare(fill.visible, data.width > 0)
            compare(colourOf(fill.color), colourOf(Glass.amber))
        })
    }

    Component {
        id: primary
        PrimaryActionStyle { text: "Start" }
    }
    Component {
        id: secondary
        SecondaryActionStyle { text: "Skip" }
    }

    function test_primaryDarkensOnlyWhilePressed() {
        inBothAppearances(primary, { radius: 12 }, function (item) {
            const accent = Glass.accent
            compare(colourOf(item.background.color), colourOf(accent))
            compare(colourOf(item.contentItem.color), colourOf(Glass.onAccent))
            mousePress(item)
            compare(colourOf(item.background.color),
                    colourOf(Qt.rgba(Math.max(0, accent.r - 0.06), Math.max(0, accent.g - 0.06),
                                     Math.max(0, accent.b - 0.06), 1)))
            const on = Glass.onAccent
            compare(colourOf(item.contentItem.color),
                    colourOf(Qt.rgba(Math.max(0, on.r - 0.06), Math.max(0, on.g - 0.06),
                                     Math.max(0, on.b - 0.06), 1)))
            mouseRelease(item)
            compare(colourOf(item.background.color), colourOf(accent))
        })
    }

    function test_secondaryFillWhilePressed() {
        inBothAppearances(secondary, { radius: 12 }, function (item) {
            compare(colourOf(item.background.color), colourOf(Glass.glass2))
            compare(colourOf(item.background.border.color), colourOf(Glass.hairline))
            compare(colourOf(item.contentItem.color), colourOf(Glass.ink))
            mousePress(item)
            compare(colourOf(item.background.color), colourOf(Glass.glass))
            mouseRelease(item)
            compare(colourOf(item.background.color), colourOf(Glass.glass2))
        })
    }

    function test_actionStylesKeepTheButtonsAction_data() {
        return [
            { tag: "primary", component: primary, width: 16 + 16, height: 11 + 11 },
            { tag: "secondary", component: secondary, width: 16 + 16, height: 10 + 10 },
        ]
    }

    function test_actionStylesKeepTheButtonsAction(data) {
        const item = createTemporaryObject(data.component, this)
        let clicks = 0
        item.clicked.connect(function () { clicks++ })
        mouseClick(item)
        compare(clicks, 1)
        item.enabled = false
        mouseClick(item)
        compare(clicks, 1)
        compare(item.implicitWidth, item.contentItem.implicitWidth + data.width)
        compare(item.implicitHeight, item.contentItem.implicitHeight + data.height)
        compare(item.contentItem.textFormat, Text.PlainText)
    }
}
