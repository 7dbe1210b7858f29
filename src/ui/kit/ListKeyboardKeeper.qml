import QtQuick

// Keeps the keyboard in a list whose model changes row by row. When the row
// holding it goes, the keyboard moves to the row that takes its place, or to
// the one before it when the last row went; when that row moves, the keyboard
// follows it. The list makes only the rows in view, so the caller brings the
// row into view and gives it the keyboard (rowWanted); emptied() when no row
// is left.
QtObject {
    id: keeper

    required property ListView view
    // Where a dialog over the list gives the keyboard back once it has
    // closed (a row's "Delete…" confirmation): a row it returns to holds the
    // keyboard too, as its removal may land while the dialog is still closing.
    property Item returnsTo: null

    signal rowWanted(int index)
    signal emptied()

    // The model listened to. Its signals are connected once the view has
    // connected its own, so the view has heard of a change when this object
    // does, and a row asked for is the one at that place.
    property var heard: null
    // The place the keyboard goes after a removal or move; -1 when none is due.
    property int wantedAt: -1

    function within(item: Item, row: Item): bool {
        for (; item; item = item.parent) {
            if (item === row)
                return true
        }
        return false
    }

    function holdsKeyboard(row: Item): bool {
        return row !== null && (within(keeper.view.Window.activeFocusItem, row)
                                || within(keeper.returnsTo, row))
    }

    function heldAt(first: int, last: int): int {
        for (let i = first; i <= last; ++i) {
            if (keeper.holdsKeyboard(keeper.view.itemAtIndex(i)))
                return i
        }
        return -1
    }

    function aboutToRemove(parent, first: int, last: int) {
        if (keeper.heldAt(first, last) >= 0)
            keeper.wantedAt = first
    }

    function aboutToMove(parent, first: int, last: int, destination, row: int) {
        const held = keeper.heldAt(first, last)
        if (held >= 0)
            keeper.wantedAt = (row > first ? row - (last - first + 1) : row) + held - first
    }

    function settle() {
        const at = keeper.wantedAt
        keeper.wantedAt = -1
        if (at < 0)
            return
        // The view takes the change now rather than at its next layout.
        keeper.view.forceLayout()
        if (keeper.view.count === 0)
            keeper.emptied()
        else
            keeper.rowWanted(Math.min(at, keeper.view.count - 1))
    }

    function listen() {
        const model = keeper.view.model
        if (keeper.heard === model)
            return
        if (keeper.heard) {
            keeper.heard.rowsAboutToBeRemoved.disconnect(keeper.aboutToRemove)
            keeper.heard.rowsAboutToBeMoved.disconnect(keeper.aboutToMove)
            keeper.heard.rowsRemoved.disconnect(keeper.settle)
            keeper.heard.rowsMoved.disconnect(keeper.settle)
        }
        keeper.heard = model && model.rowsRemoved ? model : null
        if (keeper.heard) {
            keeper.heard.rowsAboutToBeRemoved.connect(keeper.aboutToRemove)
            keeper.heard.rowsAboutToBeMoved.connect(keeper.aboutToMove)
            keeper.heard.rowsRemoved.connect(keeper.settle)
            keeper.heard.rowsMoved.connect(keeper.settle)
        }
    }

    // The view announces a new model after it has connected to it.
    readonly property Connections viewEvents: Connections {
        target: keeper.view
        function onModelChanged() {
            keeper.listen()
        }
    }
    Component.onCompleted: listen()
}
