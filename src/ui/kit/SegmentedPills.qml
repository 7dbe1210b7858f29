pragma ComponentBehavior: Bound
import QtQuick
import Farlook.Kit
import QtQuick.Templates as T

// A row of mutually exclusive choices. options is a list of { value, label } in order;
// the pill whose value equals selection is drawn selected. A click asks for that value
// with activated(value), also when it is already selected; the caller writes its own
// selection. Values identify the pills and should be distinct.
Item {
    id: root

    property var options: []
    property var selection
    property bool accentSelection: false

    signal activated(var value)

    implicitWidth: row.implicitWidth + 6
    implicitHeight: row.implicitHeight + 6

    Rectangle {
        anchors.fill: parent
        radius: 9
        color: Glass.sunk
    }

    Row {
        id: row
        x: 3
        y: 3
        spacing: 3

        Repeater {
            model: root.options

            T.AbstractButton {
                id: pill
                required property var modelData
                readonly property bool selected: modelData.value === root.selection

                objectName: "pill_" + modelData.value
                text: modelData.label
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                leftPadding: 11
                rightPadding: 11
                topPadding: 5
                bottomPadding: 5
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                focusPolicy: Qt.NoFocus

                contentItem: Text {
                    text: pill.text
                    textFormat: Text.PlainText
                    font.pointSize: Glass.points(12)
                    font.weight: pill.selected ? Font.DemiBold : Font.Normal
                    color: pill.selected ? (root.accentSelection ? Glass.onAccent : Glass.ink)
                                         : Glass.slate
                }

                background: Rectangle {
                    radius: 7
                    color: pill.selected ? (root.accentSelection ? Glass.accent : Glass.glass)
                                         : "transparent"
                }

                onClicked: root.activated(pill.modelData.value)
            }
        }
    }
}
