pragma ComponentBehavior: Bound
import QtQuick
import Farlook.Kit

// A row of mutually exclusive choices. options is a list of { value, label } in order;
// the pill whose value equals selection is drawn selected. A click asks for that value
// with activated(value), also when it is already selected; the caller writes its own
// selection. Values identify the pills and should be distinct. Each pill takes focus from
// Tab and asks for its value on Space or Enter; Left and Right move to the neighbouring
// pill and ask for it, as radio buttons do. pillRole is what assistive technology calls a
// pill (radio buttons, or page tabs where the pills switch views).
Item {
    id: root

    property var options: []
    property var selection
    property bool accentSelection: false
    property string accessibleName
    property int pillRole: Accessible.RadioButton

    signal activated(var value)

    implicitWidth: row.implicitWidth + 6
    implicitHeight: row.implicitHeight + 6

    Accessible.role: pillRole === Accessible.PageTab ? Accessible.PageTabList
                                                     : Accessible.Grouping
    Accessible.name: accessibleName

    // Gives the keyboard to the selected pill, or the first one.
    function focusSelection() {
        for (let i = 0; i < pills.count; ++i) {
            const candidate = pills.itemAt(i)
            if (candidate && candidate.Accessible.checked) {
                candidate.forceActiveFocus()
                return
            }
        }
        if (pills.count > 0)
            pills.itemAt(0).forceActiveFocus()
    }

    function moveFrom(index: int, step: int) {
        const next = pills.itemAt(index + step)
        if (!next)
            return
        next.forceActiveFocus(Qt.TabFocusReason)
        root.activated(root.options[index + step].value)
    }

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
            id: pills
            model: root.options

            // A plain Item rather than a button template, whose own role would replace
            // the pill's.
            Item {
                id: pill
                required property var modelData
                required property int index
                readonly property bool selected: modelData.value === root.selection
                readonly property Text contentItem: label
                readonly property Rectangle background: fill

                signal clicked()

                objectName: "pill_" + modelData.value
                readonly property string text: modelData.label
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                implicitWidth: label.implicitWidth + 22
                implicitHeight: label.implicitHeight + 10
                width: implicitWidth
                height: implicitHeight
                activeFocusOnTab: true
                Accessible.role: root.pillRole
                Accessible.name: modelData.label
                Accessible.focusable: true
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.selected: selected
                Accessible.onPressAction: clicked()
                Keys.onSpacePressed: clicked()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                Keys.onLeftPressed: root.moveFrom(index, -1)
                Keys.onRightPressed: root.moveFrom(index, 1)
                onClicked: root.activated(pill.modelData.value)

                Rectangle {
                    id: fill
                    anchors.fill: parent
                    radius: 7
                    color: pill.selected ? (root.accentSelection ? Glass.accent : Glass.glass)
                                         : "transparent"
                }

                Text {
                    id: label
                    anchors.centerIn: parent
                    text: pill.modelData.label
                    textFormat: Text.PlainText
                    font.pointSize: Glass.points(12)
                    font.weight: pill.selected ? Font.DemiBold : Font.Normal
                    color: pill.selected ? (root.accentSelection ? Glass.onAccent : Glass.ink)
                                         : Glass.slate
                    Accessible.ignored: true
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: pill.clicked()
                }

                FocusRing {
                    objectName: "focusRing"
                    shown: pill.activeFocus
                    innerRadius: 7
                }
            }
        }
    }
}
