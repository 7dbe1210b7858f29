import QtQuick
import QtTest
import Farlook.Kit

KitTestCase {
    name: "Surfaces"

    function colourOf(c) {
        return Qt.rgba(c.r, c.g, c.b, c.a).toString()
    }

    Component {
        id: surface
        GlassSurface {
            property alias contentArea: area
            width: 200
            height: 80
            MouseArea { id: area; anchors.fill: parent }
        }
    }

    function test_surfaceFill_data() {
        return [
            { tag: "raised", recessed: false },
            { tag: "recessed", recessed: true },
        ]
    }

    function test_surfaceFill(data) {
        inBothAppearances(surface, { radius: 12, recessed: data.recessed }, function (item) {
            compare(colourOf(findChild(item, "fill").color),
                    colourOf(data.recessed ? Glass.glass2 : Glass.glass))
            compare(colourOf(findChild(item, "highlightLine").color), colourOf(Glass.highlight))
        })
    }

    function test_highlightLine_data() {
        return [
            // Masked, the line may reach into the corners' curve; unmasked it stops
            // where they begin.
            { tag: "radius 20", radius: 20, x: Glass.shaderEffects ? 10 : 20,
              width: Glass.shaderEffects ? 180 : 160 },
            { tag: "radius 0", radius: 0, x: 0, width: 200 },
        ]
    }

    function test_highlightLine(data) {
        const item = createTemporaryObject(surface, this, { radius: data.radius })
        const line = findChild(item, "highlightLine")
        compare(line.x, data.x)
        compare(line.y, 0)
        compare(line.width, data.width)
        compare(line.height, 1)
    }

    function test_clickOnHighlightReachesContent() {
        const item = createTemporaryObject(surface, this, { radius: 20 })
        let clicks = 0
        item.contentArea.clicked.connect(function () { clicks++ })
        mouseClick(item, 100, 0)
        compare(clicks, 1)
    }

    Component {
        id: sizedByContent
        GlassSurface {
            radius: 8
            Rectangle { implicitWidth: 120; implicitHeight: 30; color: "transparent" }
        }
    }

    function test_surfaceSizesToContent() {
        const item = createTemporaryObject(sizedByContent, this)
        compare(item.width, 120)
        compare(item.height, 30)
    }

    Component {
        id: group
        RowGroup {
            width: 360
            SettingRow { objectName: "first"; title: "Work interval"; caption: "Between breaks"
                         StepperControl { value: "20 min" } }
            SettingRow { objectName: "second"; title: "Sound"; GlassToggle { isOn: true } }
            SettingRow { objectName: "third"; title: "Appearance"
                         SegmentedPills { options: [{ value: "light", label: "Light" }]
                                          selection: "light" } }
        }
    }

    function test_rowGroupSeparators() {
        inBothAppearances(group, {}, function (item) {
            const rows = ["first", "second", "third"].map(name => findChild(item, name))
            compare(rows[0].y, 0)
            compare(rows[1].y, rows[0].y + rows[0].height + 1)
            compare(rows[2].y, rows[1].y + rows[1].height + 1)
            // No line above the first or below the last row.
            compare(item.height, rows[2].y + rows[2].height)
            for (const row of rows) {
                compare(row.width, 360)
                compare(colourOf(row.color), colourOf(Glass.glass2))
            }
        })
    }

    function test_settingRowLayout() {
        const item = createTemporaryObject(group, this)
        // Rows take their final arrangement when the frame is prepared.
        verify(waitForRendering(item))
        const withCaption = findChild(item, "first")
        const titleOnly = findChild(item, "second")
        // 13 pt padding above and below the taller of the text stack and the control.
        compare(titleOnly.height, Math.max(titleOnly.children[0].children[0].implicitHeight,
                                           25) + 26)
        verify(withCaption.height > titleOnly.height)
        // The control sits at the trailing edge, 16 pt in.
        const control = titleOnly.trailing[0]
        const right = control.mapToItem(titleOnly, control.width, 0).x
        compare(right, 360 - 16)
        // Vertically centred against the row.
        const top = control.mapToItem(titleOnly, 0, 0).y
        compare(top, (titleOnly.height - control.height) / 2)
    }

    Component {
        id: quotaRow
        SettingRow {
            title: "Snoozes allowed per day"
            caption: "Resets at local midnight, whatever the timer was doing when the day ran out"
            SegmentedPills {
                options: [{ value: 0, label: "None" }, { value: 1, label: "1" },
                          { value: 3, label: "3" }, { value: -1, label: "No limit" }]
                selection: 3
            }
        }
    }

    // Wide, the control stays beside the texts at the trailing edge; narrow,
    // it moves under them to the leading edge, and the texts wrap within the row.
    function test_settingRowStacksWhenNarrow_data() {
        return [
            { tag: "wide", width: 900, stacked: false, captionLines: 1 },
            { tag: "medium", width: 560, stacked: false, captionLines: 2 },
            { tag: "narrow", width: 360, stacked: true, captionLines: 2 },
        ]
    }

    function test_settingRowStacksWhenNarrow(data) {
        const row = createTemporaryObject(quotaRow, this, { width: data.width })
        const control = row.trailing[0]
        const texts = row.children[0].children[0]
        verify(waitForRendering(row))
        const left = control.mapToItem(row, 0, 0).x
        const top = control.mapToItem(row, 0, 0).y
        compare(row.stacked, data.stacked)
        compare(texts.children[1].lineCount, data.captionLines)
        if (data.stacked) {
            compare(left, 16)
            verify(top >= texts.mapToItem(row, 0, texts.height).y, "control under the texts")
            // The row takes its stacked height at its next polish.
            tryCompare(row, "height", top + control.height + 13)
        } else {
            fuzzyCompare(left + control.width, data.width - 16, 0.5)
            verify(left >= texts.mapToItem(row, texts.width, 0).x, "control beside the texts")
        }
        for (let i = 0; i < texts.children.length; ++i) {
            const text = texts.children[i]
            verify(text.mapToItem(row, text.contentWidth, 0).x <= data.width - 16,
                   "text within the row")
        }
    }

    Component {
        id: eyebrow
        Eyebrow {}
    }

    function test_eyebrowUpperCases_data() {
        return [
            { tag: "mixed case", text: "Today", shown: "TODAY" },
            { tag: "already upper case", text: "THIS WEEK", shown: "THIS WEEK" },
            { tag: "non-ASCII", text: "straße öl", shown: "STRASSE ÖL" },
            { tag: "markup stays text", text: "<b>x</b>", shown: "<B>X</B>" },
        ]
    }

    function test_eyebrowUpperCases(data) {
        const item = createTemporaryObject(eyebrow, this, { text: data.text })
        const label = findChild(item, "label")
        compare(label.text, data.shown)
        compare(label.textFormat, Text.PlainText)
        // Qt keeps letter spacing in 1/64 px steps.
        fuzzyCompare(label.font.letterSpacing, 1.2, 1 / 64)
        compare(label.font.family, Glass.eyebrow.family)
    }

    Component {
        id: badge
        TypeBadge {}
    }

    function test_typeBadgeGrowsWithText() {
        const short_ = createTemporaryObject(badge, this, { text: "long", tint: Glass.amber })
        const longer = createTemporaryObject(badge, this,
                                             { text: "a much longer break type name" })
        const label = findChild(longer, "label")
        compare(findChild(short_, "label").text, "LONG")
        compare(longer.implicitWidth, label.implicitWidth + 14)
        compare(longer.width, longer.implicitWidth)
        verify(longer.width > short_.width)
        compare(label.elide, Text.ElideNone)
        const fill = short_.children[0]
        const amber = Glass.amber
        compare(colourOf(fill.color), colourOf(Qt.rgba(amber.r, amber.g, amber.b, 0.14)))
        compare(fill.radius, 5)
    }

    Component {
        id: backdrop
        Backdrop { width: 300; height: 200 }
    }

    function test_backdropVariants_data() {
        return [
            { tag: "frosted", variant: Backdrop.Frosted, from: Qt.point(0.2, 0),
              to: Qt.point(0.8, 1), top: "glass" },
            { tag: "dense", variant: Backdrop.Dense, from: Qt.point(0.25, 0.07),
              to: Qt.point(0.75, 0.93), top: "glass2" },
            { tag: "bare", variant: Backdrop.Bare, from: Qt.point(0.2, 0),
              to: Qt.point(0.8, 1), top: "" },
        ]
    }

    function test_backdropVariants(data) {
        inBothAppearances(backdrop, { variant: data.variant }, function (item) {
            fuzzyCompare(item.gradientStart.x, data.from.x, 1e-9)
            fuzzyCompare(item.gradientStart.y, data.from.y, 1e-9)
            fuzzyCompare(item.gradientEnd.x, data.to.x, 1e-9)
            fuzzyCompare(item.gradientEnd.y, data.to.y, 1e-9)
            compare(item.hasTopLayer, data.top !== "")
            if (data.top !== "")
                compare(colourOf(item.topLayer), colourOf(Glass[data.top]))
        })
    }
}
