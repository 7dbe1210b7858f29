import QtQuick
import QtQuick.Controls.impl as Impl
import QtQuick.Templates as T
import Farlook.Kit

// One entry of a GlassMenu: an optional symbol from the desktop's icon theme
// (symbolName, drawn in the text's colour) and the text; the entry under the
// pointer or keyboard is filled with the accent, or with the danger colour when
// the entry destroys something. A destructive entry's text is in the danger colour.
T.MenuItem {
    id: control

    property bool destructive: false
    property string symbolName

    readonly property color tint: highlighted ? Glass.onAccent
                                              : destructive ? Glass.danger : Glass.ink

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    width: parent ? parent.width : implicitWidth
    leftPadding: 10
    rightPadding: 10
    topPadding: 5
    bottomPadding: 5
    spacing: 8
    hoverEnabled: true
    // A hidden entry takes no place among the keys: Up and Down skip it, so the
    // entry they light is the one Return chooses.
    focusPolicy: visible ? Qt.TabFocus : Qt.NoFocus
    font.pointSize: Glass.points(12.5)

    contentItem: Row {
        spacing: control.spacing
        Impl.IconImage {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.symbolName !== ""
            name: control.symbolName
            sourceSize.width: 16
            sourceSize.height: 16
            color: control.tint
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            color: control.tint
        }
    }

    background: Rectangle {
        implicitWidth: 180
        implicitHeight: 28
        radius: 6
        color: !control.highlighted ? "transparent"
             : control.destructive ? Glass.danger : Glass.accent
    }
}
