import QtQuick

// A row of the app-list editor's lists. Rows out of view are not built, so
// the editor hands the keyboard to a row through takeKeyboard() once the row
// is scrolled into view. The row holding the keyboard is its list's current row.
FocusScope {
    required property int index
    // What takes the keyboard on the row: its add or remove mark.
    property Item keyboardTarget

    // A removed row (index -1) may hold it until it is gone.
    onActiveFocusChanged: if (activeFocus && index >= 0) ListView.view.currentIndex = index

    function takeKeyboard() {
        keyboardTarget.forceActiveFocus(Qt.TabFocusReason)
    }
}
