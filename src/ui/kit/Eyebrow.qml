import QtQuick
import Farlook.Kit

// The small upper-case caption over a section, in the palette's caption font with
// 1.2 pt letter tracking. No padding, no background.
Item {
    id: root

    property string text
    property color tint: Glass.faint

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    Text {
        id: label
        objectName: "label"
        // toUpperCase is the locale-independent Unicode mapping.
        text: root.text.toUpperCase()
        textFormat: Text.PlainText
        font.family: Glass.eyebrow.family
        font.pointSize: Glass.eyebrow.pointSize
        font.weight: Glass.eyebrow.weight
        font.letterSpacing: 1.2
        color: root.tint
    }
}
