import QtQuick
import QtTest
import Farlook.Kit

KitTestCase {
    name: "Palette"

    function rgba(hex, alpha) {
        return { r: ((hex >> 16) & 0xff) / 255, g: ((hex >> 8) & 0xff) / 255,
                 b: (hex & 0xff) / 255, a: alpha }
    }

    function compareColour(actual, expected, what) {
        for (const channel of ["r", "g", "b", "a"])
            fuzzyCompare(actual[channel], expected[channel], 0.003, what + "." + channel)
    }

    function test_colours_data() {
        return [
            { tag: "accent", light: rgba(0x0B6E61, 1), dark: rgba(0x43D3BC, 1) },
            { tag: "ink", light: rgba(0x0C1A20, 1), dark: rgba(0xE9F2F3, 1) },
            { tag: "slate", light: rgba(0x4A616B, 1), dark: rgba(0x9DB2B9, 1) },
            { tag: "faint", light: rgba(0x556971, 1), dark: rgba(0x889CA4, 1) },
            { tag: "amber", light: rgba(0x8A5614, 1), dark: rgba(0xE0A45C, 1) },
            { tag: "danger", light: rgba(0xA13B31, 1), dark: rgba(0xEB8B80, 1) },
            { tag: "glass", light: rgba(0xFFFFFF, 0.62), dark: rgba(0x121E24, 0.60) },
            { tag: "glass2", light: rgba(0xFFFFFF, 0.42), dark: rgba(0x121E24, 0.40) },
            { tag: "hairline", light: rgba(0xFFFFFF, 0.70), dark: rgba(0xFFFFFF, 0.14) },
            { tag: "highlight", light: rgba(0xFFFFFF, 0.90), dark: rgba(0xFFFFFF, 0.18) },
            { tag: "rule", light: rgba(0x0E1A20, 0.10), dark: rgba(0xFFFFFF, 0.10) },
            { tag: "sunk", light: rgba(0x0E1A20, 0.05), dark: rgba(0xFFFFFF, 0.06) },
            { tag: "accentFill", light: rgba(0x0B7F70, 1), dark: rgba(0x43D3BC, 1) },
            { tag: "onAccent", light: rgba(0xFFFFFF, 1), dark: rgba(0x04231F, 1) },
            { tag: "hudFill", light: rgba(0xF7FAFA, 0.96), dark: rgba(0x101C22, 0.96) },
            { tag: "hudBorder", light: rgba(0x0E1A20, 0.16), dark: rgba(0xFFFFFF, 0.20) },
            { tag: "wallpaper1", light: rgba(0xBFE3DC, 1), dark: rgba(0x12433E, 1) },
            { tag: "wallpaper2", light: rgba(0xDCEAF2, 1), dark: rgba(0x132B38, 1) },
            { tag: "wallpaper4", light: rgba(0xA9CFD6, 1), dark: rgba(0x0B2A31, 1) },
        ]
    }

    function test_colours(data) {
        Theme.appearance = "light"
        compareColour(Glass[data.tag], data.light, "light")
        Theme.appearance = "dark"
        compareColour(Glass[data.tag], data.dark, "dark")
    }

    function test_appearance_data() {
        return [
            { tag: "light", appearance: "light", stored: "light", dark: false },
            { tag: "dark", appearance: "dark", stored: "dark", dark: true },
            // No portal on the test's bus and the offscreen palette is light.
            { tag: "system falls back to the palette", appearance: "system", stored: "system",
              dark: false },
            { tag: "unknown text reads as system", appearance: "Dark", stored: "system",
              dark: false },
        ]
    }

    function test_appearance(data) {
        Theme.appearance = data.appearance
        compare(Theme.appearance, data.stored)
        compare(Theme.dark, data.dark)
    }

    function test_eyebrowFontIsMonospacedMedium() {
        compare(Glass.eyebrow.family, Glass.monospaceFamily)
        compare(Glass.eyebrow.weight, Font.Medium)
        fuzzyCompare(Glass.eyebrow.pointSize, 9.5 * 0.75, 0.001)
    }

    Component {
        id: surface
        GlassSurface { radius: 12; width: 40; height: 40 }
    }

    // A window already on screen follows a change of appearance without a rebuild.
    function test_openItemFollowsAppearance() {
        const item = createTemporaryObject(surface, this)
        const fill = findChild(item, "fill")
        compareColour(fill.color, rgba(0xFFFFFF, 0.62), "light")
        Theme.appearance = "dark"
        compareColour(fill.color, rgba(0x121E24, 0.60), "dark")
    }
}
