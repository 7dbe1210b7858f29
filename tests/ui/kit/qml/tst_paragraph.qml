import QtQuick
import QtTest
import Farlook.Kit
import LayoutCheck

// A paragraph breaks into the lines a plain Text of its width would, with no
// word left alone on the last, over a sweep of widths, in each alignment and
// wrapping; the padding that evens the lines sits where the lines end. The
// same texts in a plain Text leave a word alone at some of those widths, so
// the check sees the fault it guards against. The sweep starts at 150 px, as
// narrow as the app sets a paragraph: a few words a line, lines broken one by
// one may have no even breaking left.
KitTestCase {
    name: "Paragraph"

    Component {
        id: plain
        Text {}
    }
    Component {
        id: paragraph
        Paragraph {}
    }

    function test_noLoneLastWord_data() {
        const texts = [
            "Find a stopping point. Dismissing keeps the break.",
            "You stepped away. Resumes on input.",
            "Only the domain of the tab you're looking at \u2014 example.org, not the full address, the page title, or anything on the page. It is stored on this computer and never sent anywhere.",
            "attributed from the focused window \u00b7 no extra permissions",
        ]
        const rows = []
        for (const text of texts) {
            for (const align of ["left", "center", "right"])
                rows.push({ tag: align + " " + text.slice(0, 24), text: text, wrap: Text.WordWrap,
                            align: align })
            rows.push({ tag: "Wrap " + text.slice(0, 24), text: text, wrap: Text.Wrap,
                        align: "left" })
            // A Text draws point sizes to the nearest half point.
            rows.push({ tag: "points " + text.slice(0, 24), text: text, wrap: Text.WordWrap,
                        align: "left", points: 8.625 })
        }
        return rows
    }

    function test_noLoneLastWord(data) {
        const alignments = { left: Text.AlignLeft, center: Text.AlignHCenter,
                             right: Text.AlignRight }
        const properties = { text: data.text, wrapMode: data.wrap,
                             horizontalAlignment: alignments[data.align] }
        const text = createTemporaryObject(plain, this, properties)
        const balanced = createTemporaryObject(paragraph, this, properties)
        for (const item of [text, balanced]) {
            if (data.points)
                item.font.pointSize = data.points
            else
                item.font.pixelSize = 13
        }
        let plainLone = 0
        for (let width = 150; width <= 600; width += 3) {
            text.width = width
            balanced.width = width
            const at = " at " + width
            verify(balanced.spareWidth >= 0 && balanced.spareWidth < width, "spare" + at)
            // The padding follows once the events queued by the change have run.
            const left = { left: 0, center: balanced.spareWidth / 2,
                           right: balanced.spareWidth }[data.align]
            tryCompare(balanced, "leftPadding", left, 1000, "left padding" + at)
            tryCompare(balanced, "rightPadding", balanced.spareWidth - left, 1000,
                       "right padding" + at)
            compare(balanced.lineCount, text.lineCount, "lines" + at)
            compare(balanced.height, text.height, "height" + at)
            compare(LayoutInspector.loneLastWord(balanced), "", "alone" + at)
            if (LayoutInspector.loneLastWord(text) !== "")
                ++plainLone
        }
        verify(plainLone > 0, "a plain Text leaves a word alone at some width")
    }

    // Cut short at its most lines, it keeps its width: evening out would only
    // hide more of it.
    function test_cutShortKeepsTheWidth() {
        const properties = { text: "Only the domain of the tab you're looking at, not the full address, the page title, or anything on the page.",
                             maximumLineCount: 2, elide: Text.ElideRight, width: 180 }
        const text = createTemporaryObject(plain, this, properties)
        const balanced = createTemporaryObject(paragraph, this, properties)
        verify(text.truncated)
        verify(balanced.truncated)
        compare(balanced.spareWidth, 0)
    }
}
