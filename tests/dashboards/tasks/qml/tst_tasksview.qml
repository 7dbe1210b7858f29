import QtQuick
import QtQuick.Window
import QtTest
import Farlook.Kit
import Farlook.Dashboards
import TasksTest
import LayoutCheck

// The task list over a seeded store: rows as stored, the active task in all
// three places, a credited break updating its row, the delete confirmation,
// and screenshots light and dark.
Item {
    id: scene
    width: 760
    height: 520

    Rectangle {
        id: backdrop
        anchors.fill: parent
        color: Glass.wallpaper1
    }

TestCase {
    id: testCase
    name: "TasksView"
    when: windowShown

    Component {
        id: viewComponent
        TasksView { anchors.fill: parent }
    }

    property var view: null

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function init() {
        failOnWarning(/.*/)
        view = createTemporaryObject(viewComponent, scene)
        verify(view)
        tryVerify(() => view.model.hasLoaded && !view.model.isEmpty)
        waitForRendering(view)
    }

    function row(index) {
        // The rows change one by one; the list takes them at its next layout.
        findChild(view, "taskRows").forceLayout()
        const found = findChild(view, "taskRow" + index)
        verify(found, "row " + index)
        return found
    }

    function texts(item, name) {
        return findChild(item, name).text
    }

    function test_a_rowsAsStored() {
        compare(texts(row(0), "taskTitle"), "Draft the quarterly report")
        compare(row(0).active, true)
        compare(findChild(row(0), "activeBadge").visible, true)
        compare(texts(row(0), "credit"), "3 intervals")
        compare(texts(row(1), "taskTitle"), "Review the <b>design</b> notes")
        compare(findChild(row(1), "taskTitle").textFormat, Text.PlainText)
        compare(texts(row(1), "credit"), "\u2014")
        compare(texts(row(2), "credit"), "1 interval")
        compare(row(3).completed, true)
        compare(texts(row(3), "credit"), "2 intervals")
        compare(findChild(view, "footerCount").text, "1 of 4 done")
        compare(Driver.engineTaskTitle(), "Draft the quarterly report")
    }

    function test_b_screenshots() {
        Theme.appearance = "light"
        waitForRendering(view)
        const light = grabImage(scene)
        const lightPath = Driver.screenshotPath("tasks-light")
        if (lightPath)
            light.save(lightPath)
        Theme.appearance = "dark"
        waitForRendering(view)
        const dark = grabImage(scene)
        const darkPath = Driver.screenshotPath("tasks-dark")
        if (darkPath)
            dark.save(darkPath)
        Theme.appearance = "light"
    }

    // The seeded rows in both appearances: nothing sticks out of its row or
    // card and no text lies over another.
    function test_b_layoutHolds() {
        let faults = []
        for (const appearance of ["light", "dark"]) {
            Theme.appearance = appearance
            scene.Window.window.update()
            waitForRendering(view)
            faults = faults.concat(LayoutInspector.settledFaults(scene)
                                   .map(fault => appearance + ": " + fault))
        }
        Theme.appearance = "light"
        verify(faults.length === 0, faults.join("\n"))
    }

    function test_c_completedBreakCreditsTheActiveRow() {
        Driver.completeBreak()
        tryCompare(findChild(row(0), "credit"), "text", "4 intervals")
    }

    function test_d_clickingMovesTheActiveTask() {
        const previous = Driver.activeTaskID()
        mouseClick(findChild(row(1), "rowArea"))
        compare(row(1).active, true)
        compare(row(0).active, false)
        compare(Driver.engineTaskTitle(), "Review the <b>design</b> notes")
        // Set in bold once active, the title still shows whole on a wide row.
        tryCompare(findChild(row(1), "taskTitle"), "truncated", false)
        mouseClick(findChild(row(1), "rowArea"))
        compare(row(1).active, false)
        compare(Driver.activeTaskID(), undefined)
        compare(Driver.engineTaskTitle(), "")
        // A completed row ignores a click.
        mouseClick(findChild(row(3), "rowArea"))
        compare(row(3).active, false)
        compare(Driver.activeTaskID(), undefined)
        verify(previous !== undefined)
    }

    function test_e_composerEscapeAndReturn() {
        const field = findChild(view, "composerField")
        field.forceActiveFocus()
        keyClick(Qt.Key_L)
        compare(field.text, "l")
        keyClick(Qt.Key_Escape)
        compare(field.text, "")
        compare(field.activeFocus, false)
        field.forceActiveFocus()
        field.text = "Water the plants"
        keyClick(Qt.Key_Return)
        compare(field.text, "")
        tryCompare(findChild(view, "footerCount"), "text", "1 of 5 done")
        compare(texts(row(3), "taskTitle"), "Water the plants")
    }

    function test_f_deleteCancelThenConfirm() {
        view.model.requestDeletion(row(2).taskId)
        const dialog = findChild(view, "deleteDialog")
        dialog.open()
        compare(dialog.title, "Delete \u201CReply to the supplier\u201D?")
        dialog.close()
        compare(view.model.hasPendingDeletion, false)
        compare(findChild(view, "footerCount").text, "1 of 5 done")

        view.model.requestDeletion(row(2).taskId)
        view.model.confirmDeletion()
        tryCompare(findChild(view, "footerCount"), "text", "1 of 4 done")
    }

    function save(name) {
        waitForRendering(scene)
        const path = Driver.screenshotPath(name)
        if (path)
            grabImage(scene).save(path)
    }

    // Every entry lies on the menu's own opaque surface.
    function verifyOnSurface(menu, entries) {
        const surface = menu.background
        compare(surface.color.a, 1, "an opaque menu")
        for (const entry of entries) {
            const at = entry.mapToItem(surface, 0, 0)
            verify(at.x >= 0 && at.y >= 0 && at.x + entry.width <= surface.width
                   && at.y + entry.height <= surface.height, entry.objectName + " on the menu")
        }
    }

    // The row's menu and the delete confirmation in the kit's surfaces, the
    // destructive action marked, in both appearances; Cancel keeps the task.
    function test_g_rowMenuAndDeleteConfirmation() {
        for (const appearance of ["light", "dark"]) {
            Theme.appearance = appearance
            mouseClick(findChild(row(1), "rowArea"), 200, 10, Qt.RightButton)
            const menu = findChild(row(1), "rowMenu")
            tryCompare(menu, "opened", true)
            const remove = findChild(menu.contentItem, "deleteEntry")
            verifyOnSurface(menu, [findChild(menu.contentItem, "activeEntry"),
                                   findChild(menu.contentItem, "completeEntry"), remove])
            verify(remove.destructive)
            save("tasks-menu-" + appearance)

            remove.clicked()
            tryCompare(menu, "visible", false)
            const dialog = findChild(view, "deleteDialog")
            tryCompare(dialog, "opened", true)
            compare(dialog.background.color.a, 1, "an opaque dialog")
            save("tasks-delete-dialog-" + appearance)
            mouseClick(findChild(dialog.contentItem, "cancelButton"))
            tryCompare(dialog, "visible", false)
            compare(view.model.hasPendingDeletion, false)
            compare(findChild(view, "footerCount").text, "1 of 4 done")
        }
        Theme.appearance = "light"
    }

    function rowAction(index) {
        return findChild(row(index), "checkboxAction")
    }

    // The keyboard's rings on the composer and on a row, light and dark.
    function test_h_focusRingScreenshots() {
        for (const appearance of ["light", "dark"]) {
            Theme.appearance = appearance
            const field = findChild(view, "composerField")
            rowAction(0).forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            verify(field.activeFocus, "Shift+Tab from the first row reaches the composer")
            save("tasks-focus-composer-" + appearance)
            keyClick(Qt.Key_Tab)
            verify(rowAction(0).activeFocus)
            save("tasks-focus-row-" + appearance)
        }
        Theme.appearance = "light"
    }

    // The row of the task titled `title`, wherever the list put it.
    function rowTitled(title) {
        for (let i = 0; findChild(view, "taskRow" + i); ++i) {
            if (row(i).title === title)
                return row(i)
        }
        fail("no row titled " + title)
    }

    // Each row is a Tab stop named with its task and state: Space marks it,
    // Return makes it active as a click does. A completed task moves down the
    // list and the keyboard moves with it.
    function test_h_rowsByKeyboard() {
        const field = findChild(view, "composerField")
        field.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(rowAction(0).activeFocus, "Tab from the composer reaches the first row")
        compare(rowAction(0).Accessible.role, Accessible.CheckBox)
        verify(rowAction(0).Accessible.name.startsWith("Draft the quarterly report, "),
               rowAction(0).Accessible.name)
        keyClick(Qt.Key_Tab)
        verify(rowAction(1).activeFocus, "Tab moves on to the next row")
        const title = "Review the <b>design</b> notes"
        compare(rowAction(1).Accessible.name, title)

        keyClick(Qt.Key_Return)
        compare(row(1).active, true)
        compare(Driver.engineTaskTitle(), title)
        compare(rowAction(1).Accessible.name, title + ", active")
        verify(!rowAction(0).Accessible.name.includes("active"), rowAction(0).Accessible.name)

        keyClick(Qt.Key_Space)
        tryVerify(() => rowTitled(title).completed)
        const done = findChild(rowTitled(title), "checkboxAction")
        tryVerify(() => done.activeFocus, 5000, "the keyboard moved with the completed task")
        compare(done.Accessible.checked, true)
        compare(done.Accessible.name, title + ", completed")
        keyClick(Qt.Key_Return)
        compare(rowTitled(title).active, false, "a completed task cannot be made active")

        keyClick(Qt.Key_Space)
        tryVerify(() => !rowTitled(title).completed)
        tryVerify(() => findChild(rowTitled(title), "checkboxAction").activeFocus, 5000,
                  "the keyboard moved with the reopened task")
    }

    // Escape closes each surface opened from the keyboard and the keyboard is
    // back on the control that opened it.
    function test_i_escapeReturnsFocus_data() {
        return [
            {tag: "row menu by the menu key", key: Qt.Key_Menu, modifiers: Qt.NoModifier},
            {tag: "row menu by Shift+F10", key: Qt.Key_F10, modifiers: Qt.ShiftModifier},
        ]
    }
    function test_i_escapeReturnsFocus(data) {
        rowAction(1).forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key, data.modifiers)
        const menu = findChild(row(1), "rowMenu")
        tryCompare(menu, "opened", true)
        keyClick(Qt.Key_Down)
        verify(findChild(menu.contentItem, "activeEntry").activeFocus, "Down reaches the first entry")
        keyClick(Qt.Key_Escape)
        tryCompare(menu, "visible", false)
        tryVerify(() => rowAction(1).activeFocus, 5000, "the keyboard back on the row")
    }

    function test_j_dialogsByKeyboard() {
        // The row's menu, then its Delete entry, then Escape in the confirmation.
        rowAction(2).forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Menu)
        const menu = findChild(row(2), "rowMenu")
        tryCompare(menu, "opened", true)
        const remove = findChild(menu.contentItem, "deleteEntry")
        for (let i = 0; i < 4 && !remove.activeFocus; ++i)
            keyClick(Qt.Key_Down)
        verify(remove.activeFocus, "Down reaches Delete")
        keyClick(Qt.Key_Return)
        const deleteDialog = findChild(view, "deleteDialog")
        tryCompare(deleteDialog, "opened", true)
        compare(deleteDialog.title, "Delete \u201C" + row(2).title + "\u201D?")
        keyClick(Qt.Key_Escape)
        tryCompare(deleteDialog, "visible", false)
        compare(view.model.hasPendingDeletion, false)
        tryVerify(() => rowAction(2).activeFocus, 5000, "the keyboard back on the row")

        // "Clear Completed…" from the keyboard, then Escape.
        const clearAction = findChild(view, "clearCompletedAction")
        clearAction.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        const clearDialog = findChild(view, "clearDialog")
        tryCompare(clearDialog, "opened", true)
        keyClick(Qt.Key_Escape)
        tryCompare(clearDialog, "visible", false)
        compare(findChild(view, "footerCount").text, "1 of 4 done")
        tryVerify(() => clearAction.activeFocus, 5000, "the keyboard back on Clear Completed")
    }

    // The menu's entry drawn lit: the one under the keyboard.
    function litEntry(menu) {
        for (let i = 0; i < menu.count; ++i) {
            const entry = menu.itemAt(i)
            if (entry.highlighted)
                return entry
        }
        return null
    }

    // The first Down in a row's menu lights a shown entry, and Return chooses
    // that entry: for an open task "Make Active", for a completed one (whose
    // first entry is hidden) "Mark as Open".
    function test_k_returnChoosesTheLitEntry_data() {
        return [
            {tag: "open task", completed: false, lit: "activeEntry"},
            {tag: "completed task", completed: true, lit: "completeEntry"},
        ]
    }

    function test_k_returnChoosesTheLitEntry(data) {
        const list = findChild(view, "taskRows")
        let index = -1
        for (let i = 0; i < list.count && index < 0; ++i) {
            list.positionViewAtIndex(i, ListView.Contain)
            if (list.itemAtIndex(i).completed === data.completed)
                index = i
        }
        verify(index >= 0, "a row to try")
        rowAction(index).forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_F10, Qt.ShiftModifier)
        const menu = findChild(row(index), "rowMenu")
        tryCompare(menu, "opened", true)
        keyClick(Qt.Key_Down)
        const lit = litEntry(menu)
        verify(lit, "Down lights an entry")
        compare(lit.objectName, data.lit)
        verify(lit.visible && lit.height > 0, "the lit entry is shown")
        const chosen = createTemporaryObject(spyComponent, testCase,
                                             {target: lit, signalName: "triggered"})
        keyClick(Qt.Key_Return)
        compare(chosen.count, 1, "Return chose the lit entry")
        tryCompare(menu, "visible", false)
    }

    // Deletes the task of row `index` from the keyboard: its menu, Delete, and
    // Delete in the confirmation.
    function deleteByKeyboard(index) {
        rowAction(index).forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Menu)
        const menu = findChild(row(index), "rowMenu")
        tryCompare(menu, "opened", true)
        const remove = findChild(menu.contentItem, "deleteEntry")
        for (let i = 0; i < 4 && !remove.activeFocus; ++i)
            keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        const dialog = findChild(view, "deleteDialog")
        tryCompare(dialog, "opened", true)
        const confirm = findChild(dialog.contentItem, "confirmButton")
        for (let i = 0; i < 4 && !confirm.activeFocus; ++i)
            keyClick(Qt.Key_Tab)
        verify(confirm.activeFocus, "Tab reaches Delete in the confirmation")
        keyClick(Qt.Key_Space)
        tryCompare(dialog, "visible", false)
    }

    // After a task is deleted by keyboard the keyboard is on the next task's
    // row, or on the row before when the last one went; the list keeps its
    // other rows where they were.
    function test_y_keyboardAfterDelete() {
        Driver.addTasks(3)
        view.model.load()
        const list = findChild(view, "taskRows")
        tryVerify(() => list.count >= 5)
        waitForRendering(view)

        const count = list.count
        const next = row(2).taskId
        const kept = row(0)
        deleteByKeyboard(1)
        tryCompare(list, "count", count - 1)
        tryVerify(() => rowAction(1).activeFocus, 5000, "the keyboard on the next row")
        compare(row(1).taskId, next)
        verify(findChild(rowAction(1), "focusRing").shown, "with its ring")
        verify(row(0) === kept, "the first row was kept, not made anew")
        save("tasks-after-keyboard-delete-light")
        Theme.appearance = "dark"
        save("tasks-after-keyboard-delete-dark")
        Theme.appearance = "light"

        const last = list.count - 1
        list.positionViewAtEnd()
        const before = row(last - 1).taskId
        deleteByKeyboard(last)
        tryCompare(list, "count", count - 2)
        tryVerify(() => rowAction(last - 1).activeFocus, 5000, "the keyboard on the row before")
        compare(row(last - 1).taskId, before)
    }

    // The rows the list has made, in view or about to be.
    function madeRows(list) {
        return Array.from(list.contentItem.children).filter(item => item.taskId !== undefined)
    }

    // No more rows than the whole view holds, and a few beyond each edge.
    function verifyFewRowsMade(list) {
        const rowHeight = list.itemAtIndex(list.indexAt(10, list.contentY + 10)).height
        const fit = Math.ceil(view.height / rowHeight) + 2 * Math.ceil(240 / rowHeight) + 2
        const made = madeRows(list).length
        verify(made <= fit, made + " rows made for " + list.count + " tasks, " + fit + " fit")
    }

    // With a thousand tasks the list makes only the rows in view, and the
    // keyboard still walks them: Tab reaches the first row, Space completes
    // its task, and the keyboard follows the task to its place among the
    // completed ones far below, scrolled into view. Last: it leaves the store
    // with a thousand more tasks.
    function test_z_manyTasksMakeOnlyTheRowsInView() {
        Driver.addTasks(1000)
        view.model.load()
        const list = findChild(view, "taskRows")
        tryVerify(() => list.count > 1000)
        waitForRendering(view)
        verifyFewRowsMade(list)

        findChild(view, "composerField").forceActiveFocus()
        keyClick(Qt.Key_Tab)
        const first = list.itemAtIndex(0)
        verify(findChild(first, "checkboxAction").activeFocus, "Tab from the composer reaches the first row")
        const taskId = first.taskId
        keyClick(Qt.Key_Space)
        tryVerify(() => view.model.indexOfTask(taskId) > 1000 && list.itemAtIndex(view.model.indexOfTask(taskId)))
        const moved = view.model.indexOfTask(taskId)
        const done = list.itemAtIndex(moved)
        tryVerify(() => findChild(done, "checkboxAction").activeFocus, 5000,
                  "the keyboard moved with the completed task")
        verify(done.completed)
        verify(done.y >= list.contentY && done.y + done.height <= list.contentY + list.height,
               "the completed task's row is in view")
        verifyFewRowsMade(list)
        save("tasks-many-scrolled")

        // Tab order holds far down the list, where rows were made out of order.
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        verify(findChild(list.itemAtIndex(moved - 1), "checkboxAction").activeFocus,
               "Shift+Tab reaches the row above")
        keyClick(Qt.Key_Tab)
        verify(findChild(list.itemAtIndex(moved), "checkboxAction").activeFocus,
               "Tab comes back")
    }
}
}
