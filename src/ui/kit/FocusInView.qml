import QtQuick

// Keeps the control holding the keyboard in sight inside `view`: Tab onto a
// control below the fold (or above it) scrolls the view just enough to show it
// whole with its focus ring. Controls elsewhere (a sheet over the view) leave
// the view where it is.
QtObject {
    id: root

    required property Flickable view
    // Room kept around the control for its focus ring.
    property real margin: 8

    readonly property Item focused: view.Window.activeFocusItem
    onFocusedChanged: reveal(focused)

    function reveal(item: Item) {
        let inside = item
        while (inside && inside !== view.contentItem)
            inside = inside.parent
        if (!inside || !item.visible)
            return
        const top = item.mapToItem(view.contentItem, 0, 0).y - margin
        const bottom = top + item.height + 2 * margin
        const last = Math.max(0, view.contentHeight - view.height)
        if (top < view.contentY)
            view.contentY = Math.min(last, Math.max(0, top))
        else if (bottom > view.contentY + view.height)
            view.contentY = Math.min(last, bottom - view.height)
    }
}
