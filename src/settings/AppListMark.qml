import QtQuick
import Farlook.Kit

// The app-list editor's small round add or remove mark on a row: takes
// clicks, Space and Enter. Tab and Backtab are left to the editor (stepped),
// which walks the rows itself since rows out of view are not built; a row
// whose mark gets the keyboard is scrolled into view.
Item {
    id: symbol

    property string sign // "plus" or "minus"
    property bool filled: false
    property color tint
    // What the mark does, for assistive technology ("Add Firefox (firefox-esr)").
    property string name
    // The list the mark's row is in, and the row.
    property ListView list
    property int row
    readonly property alias keyboardTarget: area

    signal activated()
    signal stepped(bool forward)

    implicitWidth: 16
    implicitHeight: 16
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: symbol.filled ? symbol.tint : "transparent"
        border.width: symbol.filled ? 0 : 1.5
        border.color: symbol.tint
    }
    Rectangle {
        anchors.centerIn: parent
        width: 8
        height: 1.5
        color: symbol.filled ? Glass.glass : symbol.tint
    }
    Rectangle {
        visible: symbol.sign === "plus"
        anchors.centerIn: parent
        width: 1.5
        height: 8
        color: symbol.tint
    }
    ActionArea {
        id: area
        // The row's one place for the keyboard.
        focus: true
        name: symbol.name
        ringRadius: symbol.width / 2
        onActivated: symbol.activated()
        onActiveFocusChanged: {
            if (activeFocus && symbol.list)
                symbol.list.positionViewAtIndex(symbol.row, ListView.Contain)
        }
        Keys.onTabPressed: symbol.stepped(true)
        Keys.onBacktabPressed: symbol.stepped(false)
    }
}
