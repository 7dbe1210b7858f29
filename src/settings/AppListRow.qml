import QtQuick

// A row of the app-list editor's lists. Rows out of view are not built, so
// the editor hands the keyboard to a row through takeKeyboard() once the row
// is scrolled into view.
Item {
    // What takes the keyboard on the row: its add or remove mark.
    property Item keyboardTarget

    function takeKeyboard() {
        keyboardTarget.forceActiveFocus(Qt.TabFocusReason)
    }
}
