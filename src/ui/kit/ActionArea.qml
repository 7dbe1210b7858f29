import QtQuick
import Farlook.Kit
import QtQuick.Templates as T

// An invisible button laid over a drawn choice (a card, a rail row, a link): it takes
// focus from Tab, acts on a click, Space or Enter with activated(), draws the focus ring
// around its parent, and names the choice for assistive technology. Areas of one group
// (by default the parent's parent, the row or column of cards) pass focus along with the
// arrow keys of their orientation; with selectsOnArrow the arrow also chooses.
T.AbstractButton {
    id: control

    property string name
    property string description
    property int role: Accessible.Button
    property bool chosen: false
    property real ringRadius: 0
    property var group: parent ? parent.parent : null
    property int orientation: Qt.Horizontal
    property bool selectsOnArrow: false

    signal activated()

    anchors.fill: parent
    focusPolicy: Qt.TabFocus
    hoverEnabled: false

    Accessible.role: role
    Accessible.name: name
    Accessible.description: description
    Accessible.checkable: role === Accessible.RadioButton || role === Accessible.CheckBox
    Accessible.checked: chosen
    Accessible.selected: chosen

    onClicked: activated()
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()
    Keys.onLeftPressed: event => event.accepted = orientation === Qt.Horizontal && move(false)
    Keys.onRightPressed: event => event.accepted = orientation === Qt.Horizontal && move(true)
    Keys.onUpPressed: event => event.accepted = orientation === Qt.Vertical && move(false)
    Keys.onDownPressed: event => event.accepted = orientation === Qt.Vertical && move(true)

    // Focus goes to the neighbour in the focus chain when it belongs to the same group;
    // the ends do not wrap.
    function move(forward: bool): bool {
        const next = nextItemInFocusChain(forward)
        if (!next || next === control || !(next instanceof ActionArea)
                || (next as ActionArea).group !== group)
            return true
        next.forceActiveFocus(Qt.TabFocusReason)
        if (selectsOnArrow)
            (next as ActionArea).activated()
        return true
    }

    FocusRing {
        shown: control.visualFocus
        innerRadius: control.ringRadius
    }
}
