import QtQuick
import Farlook.Kit
import QtQuick.Layouts

// One line of a settings list: a title with an optional caption on the leading side and
// the caller's control (this item's children) pushed to the trailing edge. Fills the
// width it is offered; rounded corners come from the enclosing RowGroup. Title and
// caption wrap; when the control would leave them too little room, it moves under
// them, on the leading side. A kit control with an accessibleName (toggle, stepper,
// pills) is named by the row's title.
Item {
    id: root

    property string title
    // An empty caption is no caption.
    property string caption
    property color captionTint: Glass.slate
    // The title's colour; the inherited foreground of the surrounding text.
    property color foreground: Glass.ink
    default property alias trailing: trailingHolder.data
    property alias color: fill.color
    // Set by the enclosing RowGroup.
    property alias roundsTop: fill.roundsTop
    property alias roundsBottom: fill.roundsBottom

    // The narrowest the texts get beside the control before it moves under them:
    // the title on one line and the caption on two, up to 240 points. Their
    // letters' widths: the padding that evens their lines left out.
    readonly property real textRoom: Math.min(240, Math.max(
        titleText.implicitWidth - titleText.leftPadding - titleText.rightPadding,
        (captionText.implicitWidth - captionText.leftPadding - captionText.rightPadding) / 2))
    readonly property bool stacked: width > 0
        && width - 32 - line.columnSpacing - trailingHolder.implicitWidth < textRoom

    Layout.fillWidth: true
    implicitWidth: line.implicitWidth + 32
    implicitHeight: line.implicitHeight + 26

    GridLayout {
        id: line
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 13
        anchors.bottomMargin: 13
        columns: root.stacked ? 1 : 2
        columnSpacing: 16
        rowSpacing: 10

        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter

            Paragraph {
                id: titleText
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pointSize: Glass.points(13.5)
                color: root.foreground
            }
            Paragraph {
                id: captionText
                Layout.fillWidth: true
                visible: root.caption.length > 0
                text: root.caption
                Accessible.name: text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pointSize: Glass.points(11.5)
                color: root.captionTint
            }
        }

        Item {
            id: trailingHolder
            readonly property Item control: children.length > 0 ? children[0] : null
            Layout.alignment: root.stacked ? Qt.AlignLeft | Qt.AlignVCenter
                                           : Qt.AlignRight | Qt.AlignVCenter
            implicitWidth: control ? control.implicitWidth : 0
            implicitHeight: control ? control.implicitHeight : 0
        }
    }

    Binding {
        target: trailingHolder.control
        property: "accessibleName"
        value: root.title
        when: trailingHolder.control !== null && "accessibleName" in trailingHolder.control
    }
    RowFill {
        id: fill
        z: -1
    }
}
