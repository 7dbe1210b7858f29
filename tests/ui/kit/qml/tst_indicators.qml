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
