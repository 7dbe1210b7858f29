import QtQuick
import QtQuick.Templates as T

// Gives the keyboard back to the control that had it when `popup` opened, once the popup
// has closed: a popup that held the keyboard otherwise leaves it on its window, or on the
// popup below it, and Tab starts over from the top. The opener may be set before opening,
// where the keyboard is elsewhere at that moment (a menu entry that opens a dialog). The
// keyboard stays where it is when something else has taken it meanwhile, or when the
// opener has gone or is hidden. A keyboard user gets the focus ring back too: when the
// keyboard had reached what held it at opening, it returns as if by Tab.
QtObject {
    id: root

    required property T.Popup popup
    property Item opener: null
    // Whether the item holding the keyboard at opening showed it as keyboard focus.
    property bool byKeyboard: false

    function focusedItem(): Item {
        const scene = root.popup.parent as Item
        return scene ? scene.Window.activeFocusItem : null
    }

    function contains(outer: Item, inner: Item): bool {
        for (let item = inner; item; item = item.parent) {
            if (item === outer)
                return true
        }
        return false
    }

    // A control tells by its visual focus; the kit's plain-item controls (ActionArea)
    // draw their ring whenever they hold the keyboard, unless it was put there quietly.
    function showsKeyboardFocus(item: Item): bool {
        const control = item as T.Control
        if (control)
            return control.visualFocus
        if (item === null || !item.activeFocus)
            return false
        // Qt 6.4's ahead-of-time compiler may crash on an ActionArea cast kept in a local.
        return (item as ActionArea)?.quietFocus !== true
    }

    function giveBack() {
        const opener = root.opener
        root.opener = null
        if (!opener || !opener.visible || !opener.enabled)
            return
        // Held by the window or by a scope around the opener (the sheet below a menu):
        // the keyboard is nowhere in particular, so it goes back. Already back on the
        // opener (the popup restores it itself) it may hold the wrong reason.
        const now = focusedItem()
        if (now !== null && !contains(now, opener))
            return
        const reason = root.byKeyboard ? Qt.TabFocusReason : Qt.PopupFocusReason
        opener.forceActiveFocus(reason)
        const control = opener as T.Control
        if (root.byKeyboard && control)
            root.takenByKeyboard(control)
    }

    // As if Tab had brought the keyboard: the control then draws its ring.
    function takenByKeyboard(control: T.Control) {
        control.focusReason = Qt.TabFocusReason
    }

    readonly property Connections popupEvents: Connections {
        target: root.popup
        function onAboutToShow() {
            const focused = root.focusedItem()
            root.byKeyboard = root.showsKeyboardFocus(focused)
            if (!root.opener)
                root.opener = focused
        }
        function onClosed() {
            root.giveBack()
        }
    }
}
