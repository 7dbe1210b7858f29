import QtQuick
import Farlook.Kit

// Text that wraps in even lines, with no word left alone on the last: how
// the app writes any text that may take more than one line. It keeps the
// width its layout or anchors give it; padding on the side where its lines
// end takes what even lines leave over. Measured once per change of text,
// font, width or wrapping, never while a frame is drawn.
Text {
    id: paragraph

    // The room even lines leave of the width.
    readonly property real spareWidth: width - TextBalance.width(text, font, width, wrapMode,
                                                                 maximumLineCount)

    wrapMode: Text.WordWrap

    // Set once the layouts around have placed it: a layout that changes the
    // width sees the text's new height before its lines are evened out, which
    // keeps their number.
    Binding {
        target: paragraph
        property: "leftPadding"
        value: paragraph.effectiveHorizontalAlignment === Text.AlignRight ? paragraph.spareWidth
             : paragraph.effectiveHorizontalAlignment === Text.AlignHCenter ? paragraph.spareWidth / 2
             : 0
        delayed: true
    }
    Binding {
        target: paragraph
        property: "rightPadding"
        value: paragraph.effectiveHorizontalAlignment === Text.AlignRight ? 0
             : paragraph.effectiveHorizontalAlignment === Text.AlignHCenter ? paragraph.spareWidth / 2
             : paragraph.spareWidth
        delayed: true
    }
}
