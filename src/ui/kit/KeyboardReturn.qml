import QtQuick
import QtQuick.Templates as T

// Gives the keyboard back to the control that had it when `popup` opened, once the popup
// has closed: a popup that held the keyboard otherwise leaves it on its window, or on the
// popup below it, and Tab starts over from the top. The opener may be set before opening,
// where the keyboard is elsewhere at that moment (a menu entry that opens a dialog). The
// keyboard stays where it is when something else has taken it meanwhile, or when the
// opener has gone or is hidden.
QtObject {
    id: root

    required property T.Popup popup
    property Item opener: null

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

    function giveBack() {
        const opener = root.opener
        root.opener = null
        if (!opener || !opener.visible || !opener.enabled)
            return
        // Held by the window or by a scope around the opener (the sheet below a menu):
        // the keyboard is nowhere in particular, so it goes back.
        const now = focusedItem()
        if (now === null || contains(now, opener))
            opener.forceActiveFocus(Qt.PopupFocusReason)
    }

    readonly property Connections popupEvents: Connections {
        target: root.popup
        function onAboutToShow() {
            if (!root.opener)
                root.opener = root.focusedItem()
        }
        function onClosed() {
            root.giveBack()
        }
    }
}
