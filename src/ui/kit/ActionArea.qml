import QtQuick
import Farlook.Kit

// An invisible button laid over a drawn choice (a card, a rail row, a link): it takes
// focus from Tab, acts on a click, Space or Enter (and a screen reader's press) with
// activated(), draws the focus ring around its parent while it has the keyboard, and
// names the choice for assistive technology. Areas of one group (by default the
// parent's parent, the row or column of cards) pass focus along with the arrow keys of
// their orientation; with selectsOnArrow the arrow also chooses. A plain Item rather
// than a button template, whose own role would replace the one given here.
Item {
    id: control

    property string name
    property string description
    property int role: Accessible.Button
    property bool chosen: false
    property real ringRadius: 0
    property var group: parent ? parent.parent : null
    property int orientation: Qt.Horizontal
    property bool selectsOnArrow: false
    // Return and Enter act like Space unless the choice has a second action for them
    // (a task's checkbox: Space marks it done, Return makes it the active task).
    property bool returnActivates: true

    // Set while the keyboard was placed here by takeFocus() after a click and no key has
    // been pressed.
    property bool quietFocus: false

    signal activated()
    signal returnActivated()

    // Puts the keyboard here as a window does when it opens: opened by a click, without
    // the ring, which shows from the first key on, as after Tab; opened from a key, with
    // the ring, so a keyboard user sees at once where the keyboard is.
    function takeFocus() {
        quietFocus = !LastInput.fromKeyboard
        forceActiveFocus()
    }

    onActiveFocusChanged: if (!activeFocus) quietFocus = false

    anchors.fill: parent
    activeFocusOnTab: true

    Accessible.role: role
    Accessible.name: name
    Accessible.description: description
    Accessible.focusable: true
    Accessible.checkable: role === Accessible.RadioButton || role === Accessible.CheckBox
    Accessible.checked: chosen
    Accessible.selected: chosen
    Accessible.onPressAction: activated()
    Accessible.onToggleAction: activated()

    // Keys the area does not take still show the ring; they stay unaccepted.
    Keys.onPressed: event => {
        quietFocus = false
        event.accepted = false
    }
    Keys.onSpacePressed: actFromKeyboard()
    Keys.onReturnPressed: actOnReturn()
    Keys.onEnterPressed: actOnReturn()
    Keys.onLeftPressed: event => event.accepted = orientation === Qt.Horizontal && move(false)
    Keys.onRightPressed: event => event.accepted = orientation === Qt.Horizontal && move(true)
    Keys.onUpPressed: event => event.accepted = orientation === Qt.Vertical && move(false)
    Keys.onDownPressed: event => event.accepted = orientation === Qt.Vertical && move(true)

    // Focus goes to the neighbour in the focus chain when it belongs to the same group;
    // the ends do not wrap.
    function actFromKeyboard() {
        quietFocus = false
        activated()
    }

    function actOnReturn() {
        quietFocus = false
        if (returnActivates)
            activated()
        else
            returnActivated()
    }

    function move(forward: bool): bool {
        quietFocus = false
        const next = nextItemInFocusChain(forward) as ActionArea
        if (!next || next === control || next.group !== group)
            return true
        next.forceActiveFocus(Qt.TabFocusReason)
        if (selectsOnArrow)
            next.activated()
        return true
    }

    MouseArea {
        anchors.fill: parent
        onClicked: control.activated()
    }

    FocusRing {
        objectName: "focusRing"
        shown: control.activeFocus && !control.quietFocus
        innerRadius: control.ringRadius
    }
}
