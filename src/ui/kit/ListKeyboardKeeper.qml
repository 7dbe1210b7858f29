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
    // The place the keyboard goes once the view has taken the change: where
    // the removed row was, or where the moved one went; -1 when none is due.
    property int wantedAt: -1

    signal rowWanted(int index)
    signal emptied()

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

    function heldWithin(first: int, last: int): bool {
        for (let i = first; i <= last; ++i) {
            if (keeper.holdsKeyboard(keeper.view.itemAtIndex(i)))
                return true
        }
        return false
    }

    // The model tells this object before it tells the view, so the keyboard
    // moves once the view has caught up.
    function settle() {
        const at = keeper.wantedAt
        keeper.wantedAt = -1
        if (at < 0)
            return
        keeper.view.forceLayout()
        if (keeper.view.count === 0)
            keeper.emptied()
        else
            keeper.rowWanted(Math.min(at, keeper.view.count - 1))
    }

    readonly property Connections modelEvents: Connections {
        target: keeper.view.model
        function onRowsAboutToBeRemoved(parent, first: int, last: int) {
            if (keeper.heldWithin(first, last)) {
                keeper.wantedAt = first
                Qt.callLater(keeper.settle)
            }
        }
        function onRowsAboutToBeMoved(parent, first: int, last: int, destination, row: int) {
            for (let i = first; i <= last; ++i) {
                if (keeper.heldWithin(i, i)) {
                    keeper.wantedAt = (row > first ? row - (last - first + 1) : row) + i - first
                    Qt.callLater(keeper.settle)
                    return
                }
            }
        }
    }
}
