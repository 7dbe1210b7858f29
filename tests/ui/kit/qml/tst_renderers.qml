import QtQuick
import QtQuick.Shapes
import QtTest
import Farlook.Kit

// What the kit draws, read back from the window's pixels. The suite runs on Qt
// Quick's software renderer (offscreen), which has no shader effects, and on
// OpenGL (under Xvfb): every control must show on both.
KitTestCase {
    name: "Renderers"

    // Within about one step of eight bits per channel, for rounding and dithering.
    function near(actual, expected, message) {
        const tolerance = 3 / 255
        verify(Math.abs(actual.r - expected.r) <= tolerance
               && Math.abs(actual.g - expected.g) <= tolerance
               && Math.abs(actual.b - expected.b) <= tolerance,
               message + ": " + actual + " is not " + expected)
    }

    function drawn(item) {
        waitForRendering(item)
        return grabImage(item)
    }

    Component {
        id: toggle
        GlassToggle {}
    }

    function test_toggleKnobShows_data() {
        return [{ tag: "off", isOn: false, knobCentre: 12.5 },
                { tag: "on", isOn: true, knobCentre: 29 }]
    }

    function test_toggleKnobShows(data) {
        const item = createTemporaryObject(toggle, this, { isOn: data.isOn })
        near(drawn(item).pixel(data.knobCentre, 12), Qt.rgba(1, 1, 1, 1), "knob")
    }

    Component {
        id: primary
        PrimaryActionStyle { text: "Start" }
    }

    function test_primaryActionFillShows() {
        const item = createTemporaryObject(primary, this)
        // Left of the label, inside the rounded corners.
        near(drawn(item).pixel(6, item.height / 2), Glass.accent, "fill")
    }

    // A surface and a row group over black, so their light fills stand out.
    Component {
        id: onBlack
        Rectangle {
            width: 120
            height: 80
            color: "black"
            property alias surface: surface
            GlassSurface {
                id: surface
                radius: 12
                width: 50
                height: 50
                x: 5
                y: 5
            }
            RowGroup {
                x: 65
                y: 5
                width: 50
                Rectangle {
                    implicitWidth: 50
                    implicitHeight: 50
                    color: "red"
                }
            }
        }
    }

    function test_surfacesShow() {
        const item = createTemporaryObject(onBlack, this)
        const image = drawn(item)
        const glass = Glass.glass
        near(image.pixel(30, 30), Qt.rgba(glass.r * glass.a, glass.g * glass.a,
                                          glass.b * glass.a, 1), "glass surface fill")
        near(image.pixel(90, 30), Qt.rgba(1, 0, 0, 1), "row group content")
    }

    Component {
        id: groupOnBlack
        Rectangle {
            width: 220
            height: 140
            color: "black"
            property alias group: group
            RowGroup {
                id: group
                x: 10
                y: 10
                width: 200
                SettingRow { title: "One" }
                SettingRow { title: "Two"; visible: false }
                SettingRow { title: "Three" }
            }
        }
    }

    // The group's outer corners are round on every renderer: no row's fill shows
    // past them, also when a row is hidden.
    function test_rowGroupCornersAreRound() {
        inBothAppearances(groupOnBlack, {}, function (item) {
            const image = drawn(item)
            const g = item.group
            const right = g.x + g.width - 2
            const bottom = g.y + g.height - 2
            for (const [x, y] of [[g.x + 1, g.y + 1], [right, g.y + 1], [g.x + 1, bottom],
                                  [right, bottom]])
                near(image.pixel(x, y), Qt.rgba(0, 0, 0, 1), "corner " + x + "," + y)
            const inside = image.pixel(g.x + g.width / 2, g.y + 3)
            verify(inside.r + inside.g + inside.b > 0.05, "row fill inside the group")
        })
    }

    // The backdrop as three stacked layers, as it once was drawn.
    Component {
        id: stackedBackdrop
        Item {
            id: stacked
            property point gradientStart
            property point gradientEnd
            property color veil
            property bool hasTopLayer
            property color topLayer
            width: 300
            height: 200
            Shape {
                anchors.fill: parent
                ShapePath {
                    strokeColor: "transparent"
                    fillGradient: LinearGradient {
                        x1: stacked.width * stacked.gradientStart.x
                        y1: stacked.height * stacked.gradientStart.y
                        x2: stacked.width * stacked.gradientEnd.x
                        y2: stacked.height * stacked.gradientEnd.y
                        GradientStop { position: 0; color: Glass.wallpaper2 }
                        GradientStop { position: 0.55; color: Glass.wallpaper1 }
                        GradientStop { position: 1; color: Glass.wallpaper4 }
                    }
                    startX: 0; startY: 0
                    PathLine { x: stacked.width; y: 0 }
                    PathLine { x: stacked.width; y: stacked.height }
                    PathLine { x: 0; y: stacked.height }
                    PathLine { x: 0; y: 0 }
                }
            }
            Rectangle {
                anchors.fill: parent
                color: stacked.veil
            }
            Rectangle {
                anchors.fill: parent
                visible: stacked.hasTopLayer
                color: stacked.topLayer
            }
        }
    }
    Component {
        id: backdrop
        Backdrop { width: 300; height: 200 }
    }

    function test_backdropDrawsWhatItsLayersWould_data() {
        return [{ tag: "frosted", variant: Backdrop.Frosted },
                { tag: "dense", variant: Backdrop.Dense },
                { tag: "bare", variant: Backdrop.Bare }]
    }

    function test_backdropDrawsWhatItsLayersWould(data) {
        for (const appearance of ["light", "dark"]) {
            Theme.appearance = appearance
            const item = createTemporaryObject(backdrop, this, { variant: data.variant })
            const reference = createTemporaryObject(stackedBackdrop, this, {
                y: 210, gradientStart: item.gradientStart, gradientEnd: item.gradientEnd,
                veil: item.veil, hasTopLayer: item.hasTopLayer, topLayer: item.topLayer })
            const flat = drawn(item)
            const layered = drawn(reference)
            for (const point of [[2, 2], [150, 100], [297, 197], [60, 150], [240, 40]])
                near(flat.pixel(point[0], point[1]), layered.pixel(point[0], point[1]),
                     appearance + " at " + point)
        }
    }

    Component {
        id: ringOnBackdrop
        Item {
            width: 200
            height: 200
            property alias ring: ring
            Backdrop { anchors.fill: parent }
            CountdownRing {
                id: ring
                anchors.centerIn: parent
                diameter: 160
                lineWidth: 10
                labelFont: 22
                label: "0:15"
                remaining: 0.25
            }
        }
    }

    // The arc runs clockwise from twelve o'clock over the share left, over the
    // track, on every renderer.
    function test_ringDrawsItsShare() {
        inBothAppearances(ringOnBackdrop, {}, function (item, appearance) {
            const image = drawn(item)
            // On the circle, 80 px from the centre, at a clock angle in degrees.
            const at = degrees => {
                const radians = degrees * Math.PI / 180
                return image.pixel(100 + 80 * Math.sin(radians), 100 - 80 * Math.cos(radians))
            }
            near(at(45), Glass.accent, appearance + ": the arc at half past one")
            const rule = Glass.rule
            for (const degrees of [135, 180, 270]) {
                const track = at(degrees)
                verify(Math.abs(track.r - Glass.accent.r) + Math.abs(track.g - Glass.accent.g)
                       + Math.abs(track.b - Glass.accent.b) > 0.2,
                       appearance + ": no arc at " + degrees + " degrees: " + track)
            }
        })
    }
}
