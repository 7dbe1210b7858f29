import QtQuick
import QtTest
import Farlook.Kit
import Farlook.Shell
import ShellTest
import LayoutCheck
import "../qml"

// Every sheet, dialog and menu of the main and settings windows, opened over
// a history that fills them to their limits (300 apps in all six categories,
// 2,000 sites, 80-character names, tasks), at the window's default and
// minimum sizes and in both appearances: the popup fits in its window, holds
// all it draws, scrolls where it does not fit, nothing in it lies over
// anything else, and no name is cut short while its row has room for it.
// The popups that show names are opened over the same history with ordinary
// names too (Files, Slack, docs.io, "Microsoft Teams"). Pictures of each go
// to FARLOOK_SCREENSHOT_DIR.
ShellTestCase {
    name: "SheetLayout"

    function cleanup() {
        Theme.appearance = "system"
        Driver.reset()
    }

    function test_popupHolds_data() {
        const rows = [
            { tag: "usage-apps", window: "farlook.main", open: "usage", source: "apps" },
            // A chosen chip is set in a heavier weight, so the row grows.
            { tag: "usage-apps-uncategorised", window: "farlook.main", open: "usage", source: "apps",
              chip: "other" },
            { tag: "usage-websites", window: "farlook.main", open: "usage", source: "websites" },
            // Over a month each domain carries its count of days beside it.
            { tag: "usage-websites-month", window: "farlook.main", open: "usage", source: "websites",
              month: true },
            { tag: "usage-category-menu", window: "farlook.main", open: "categoryMenu" },
            // The last row in sight: the menu has no room below it.
            { tag: "usage-category-menu-bottom", window: "farlook.main", open: "categoryMenu",
              bottom: true },
            { tag: "tasks-row-menu", window: "farlook.main", open: "taskMenu" },
            { tag: "tasks-delete", window: "farlook.main", open: "taskDelete" },
            { tag: "tasks-clear-completed", window: "farlook.main", open: "taskClear" },
            { tag: "settings-app-list-editor", window: "farlook.settings", open: "appListEditor" },
            { tag: "settings-website-consent", window: "farlook.settings", open: "consent" },
            { tag: "settings-delete-history", window: "farlook.settings", open: "deleteHistory" },
        ]
        const named = ["usage-apps", "usage-websites", "usage-websites-month", "usage-category-menu",
                       "tasks-row-menu", "tasks-delete", "settings-app-list-editor"]
        for (const row of rows.filter(row => named.includes(row.tag)))
            rows.push(Object.assign({}, row, { tag: row.tag + "-ordinary", names: "ordinary" }))
        return rows
    }

    // A sheet or dialog of the window: not an item, so found among its objects.
    function popup(window, name) {
        const found = findChild(window, name)
        verify(found, "no popup named " + name)
        return found
    }

    function showWindow(data) {
        Driver.useHistory(data.names ?? "longest")
        if (data.window === "farlook.main") {
            Driver.setSetting("hasCompletedOnboarding", true)
            Driver.setState("working")
            AppRouter.mainTab = data.open.startsWith("task") ? "tasks" : "screenTime"
        } else {
            AppRouter.settingsPane = { appListEditor: "smartPause", consent: "websiteStats",
                                       deleteHistory: "notifications" }[data.open]
            // A list as long as the history's apps, of ids as long as their names;
            // or the history's first apps, installed with ordinary names.
            const ids = data.names === "ordinary"
                ? ["org.kde.konsole", "org.kde.kate", "xfce4-terminal", "org.kde.kmail2",
                   "org.kde.neochat", "org.kde.konversation"]
                : []
            for (let i = 0; i < 300 && data.names !== "ordinary"; ++i)
                ids.push(("org.example.Conference" + i
                          + "RoomSchedulerAndRecorderForDistributedTeamsWithLongNames").slice(0, 80))
            Driver.setSetting("meetingAppBundleIDs", ids)
        }
        Driver.openWindow(data.window)
        const window = Driver.window(data.window)
        verify(window, data.window + " built")
        verify(waitForRendering(window.contentItem))
        return window
    }

    function usageSheet(window, source) {
        AppRouter.pendingUsageDetail = source
        const sheet = popup(window, "usageDetailSheet")
        tryVerify(() => sheet.opened)
        tryVerify(() => sheet.model !== null && sheet.model.hasLoaded
                  && sheet.model.placeholder === "")
        return sheet
    }

    // The first task row the list has made, open or completed as asked.
    function taskRow(window, completed) {
        let row = null
        tryVerify(() => {
            for (let i = 0; i < 40 && !row; ++i) {
                const candidate = findChild(window.contentItem, "taskRow" + i)
                if (candidate && candidate.completed === completed)
                    row = candidate
            }
            return row !== null
        }, 5000, "a task row")
        return row
    }

    // Opens the popup the row names; answers it.
    function openPopup(window, data) {
        switch (data.open) {
        case "usage": {
            const sheet = usageSheet(window, data.source)
            if (data.month) {
                sheet.model.chooseRange("month")
                tryVerify(() => {
                    const first = child(sheet.contentItem, "usageRows").itemAtIndex(0)
                    return first !== null && first.mark === "2 days"
                })
            }
            if (data.chip) {
                // Chips made by the load are placed at the next frame.
                settle(window)
                mouseClick(child(sheet.contentItem, "chip_" + data.chip))
                tryCompare(sheet.model, "category", data.chip)
            }
            return sheet
        }
        case "categoryMenu": {
            const sheet = usageSheet(window, "apps")
            const list = child(sheet.contentItem, "usageRows")
            settle(window)
            let row = list.itemAtIndex(0)
            if (data.bottom) {
                row = list.itemAtIndex(list.indexAt(10, list.contentY + list.height - 10))
            } else {
                // A row sorted by hand has the longest menu.
                for (let i = 0; i < list.count && !row.hasOverride; ++i) {
                    list.positionViewAtIndex(i, ListView.Contain)
                    row = list.itemAtIndex(i)
                }
            }
            verify(row, "a row in sight")
            list.positionViewAtIndex(row.index, ListView.Contain)
            settle(window)
            mouseClick(child(row, "categoryMenuButton"))
            const menu = child(row, "categoryMenu")
            tryVerify(() => menu.opened)
            return menu
        }
        case "taskMenu": {
            const row = taskRow(window, false)
            row.openMenu()
            const menu = child(row, "rowMenu")
            tryVerify(() => menu.opened)
            return menu
        }
        case "taskDelete": {
            const row = taskRow(window, false)
            row.openMenu()
            const menu = child(row, "rowMenu")
            tryVerify(() => menu.opened)
            mouseClick(child(menu.contentItem, "deleteEntry"))
            const dialog = popup(window, "deleteDialog")
            tryVerify(() => dialog.opened)
            return dialog
        }
        case "taskClear": {
            // The list makes only the rows in view; the completed ones are last.
            tryVerify(() => child(window, "taskRows").count > 0)
            child(window, "taskRows").positionViewAtEnd()
            taskRow(window, true)
            child(window, "clearCompletedAction").activated()
            const dialog = popup(window, "clearDialog")
            tryVerify(() => dialog.opened)
            return dialog
        }
        case "appListEditor": {
            settle(window)
            mouseClick(child(window, "configure-meetings"))
            const sheet = popup(window, "appListEditor")
            tryVerify(() => sheet.opened)
            return sheet
        }
        case "consent": {
            child(window, "toggle-firefox").toggled(true)
            const dialog = popup(window, "consentDialog")
            tryVerify(() => dialog.opened)
            return dialog
        }
        case "deleteHistory": {
            child(window, "deleteButton").clicked()
            const dialog = popup(window, "deleteDialog")
            tryVerify(() => dialog.opened)
            return dialog
        }
        }
        fail("no way to open " + data.open)
    }

    // Scrolls every view inside `item` to its end; answers whether one moved.
    function scrollToEnd(item) {
        if (!item || !item.visible)
            return false
        let scrolled = false
        if (item.contentY !== undefined && item.contentHeight !== undefined
                && item.originY !== undefined) {
            const end = item.originY + item.contentHeight - item.height
            if (end > item.contentY) {
                item.contentY = end
                scrolled = true
            }
        }
        for (let i = 0; i < item.children.length; ++i)
            scrolled = scrollToEnd(item.children[i]) || scrolled
        return scrolled
    }

    // What breaks the open popups once they have settled: a popup whose size
    // follows its wrapped text takes a frame or two to reach it.
    function popupFaults(window, label) {
        let faults = []
        for (let frame = 0; frame < 5; ++frame) {
            settle(window)
            faults = LayoutInspector.popupFaults(window.contentItem)
            if (faults.length === 0)
                break
        }
        return faults.map(fault => label + ": " + fault)
    }

    function test_popupHolds(data) {
        let faults = []
        for (const mode of ["light", "dark"]) {
            Theme.appearance = mode
            for (const size of ["default", "minimum"]) {
                const window = showWindow(data)
                if (size === "minimum") {
                    window.width = window.minimumWidth
                    window.height = window.minimumHeight
                }
                tryCompare(window.contentItem, "width", window.width)
                tryCompare(window.contentItem, "height", window.height)
                const shown = openPopup(window, data)
                const label = size + " " + mode
                faults = faults.concat(popupFaults(window, label))
                const picture = data.tag + "-" + size + "-" + mode
                verify(Driver.screenshot(window, picture))
                // What lies below the fold holds too.
                if (scrollToEnd(shown.contentItem)) {
                    faults = faults.concat(popupFaults(window, label + " scrolled"))
                    verify(Driver.screenshot(window, picture + "-end"))
                }
                shown.close()
                tryVerify(() => !shown.visible)
                Driver.reset()
            }
        }
        // The failure message is cut short; the log keeps every fault.
        for (const fault of faults)
            console.log(fault)
        verify(faults.length === 0, faults.join("\n"))
    }

    function holds(outer, item) {
        for (let inside = item; inside; inside = inside.parent) {
            if (inside === outer)
                return true
        }
        return false
    }

    // Opened from the popover over a main window made for it, the sheet holds
    // the keyboard: Tab stays in it and Return never reaches the dashboard
    // hidden behind it (its "Postpone 5m"). Escape gives the keyboard back to
    // the window.
    function test_sheetFromPopoverHoldsKeyboard() {
        Driver.useHistory("ordinary")
        Driver.setSetting("hasCompletedOnboarding", true)
        Driver.setState("working")
        const untilBreak = Driver.timeUntilNextBreak()
        mouseClick(child(Driver.openPopover(), "footer.usageDetail"))
        const window = Driver.window("farlook.main")
        verify(window, "the main window opened")
        tryVerify(() => window.active)
        const sheet = child(window, "ScreenTimeView").detailSheet
        tryVerify(() => sheet.opened && sheet.model !== null && sheet.model.hasLoaded)
        tryVerify(() => holds(sheet.contentItem.parent, window.activeFocusItem), 5000,
                  "the sheet has the keyboard, not " + window.activeFocusItem)
        for (let i = 0; i < 12; ++i) {
            keyClick(Qt.Key_Tab)
            verify(holds(sheet.contentItem.parent, window.activeFocusItem),
                   "Tab " + (i + 1) + " left the sheet for " + window.activeFocusItem)
            // Return on the sheet's pills acts there and leaves it open.
            if (window.activeFocusItem.objectName.startsWith("pill_")) {
                keyClick(Qt.Key_Return)
                verify(sheet.visible, "Return on a pill closed the sheet")
            }
        }
        compare(Driver.timeUntilNextBreak(), untilBreak, "the break was not postponed")
        keyClick(Qt.Key_Escape)
        tryVerify(() => !sheet.visible)
        tryVerify(() => window.activeFocusItem !== null
                  && !holds(sheet.contentItem.parent, window.activeFocusItem))
        verify(window.activeFocusItem.visible, "the keyboard is back on the window")
    }

    // Tab through every settings pane at the window's minimum size: each
    // control the keyboard reaches is scrolled whole into the pane's view.
    function test_focusedControlInView_data() {
        return ["timing", "enforcement", "smartPause", "pausing", "websiteStats",
                "notifications", "appearance", "about"].map(pane => ({ tag: pane }))
    }

    function test_focusedControlInView(data) {
        AppRouter.settingsPane = data.tag
        Driver.openWindow("farlook.settings")
        const window = Driver.window("farlook.settings")
        window.width = window.minimumWidth
        window.height = window.minimumHeight
        window.requestActivate()
        tryVerify(() => window.active)
        const loader = child(window, "paneLoader")
        tryVerify(() => loader.status === Loader.Ready)
        const pane = loader.item
        settle(window)
        const faults = []
        let reached = 0
        for (let i = 0; i < 60; ++i) {
            keyClick(Qt.Key_Tab)
            const item = window.activeFocusItem
            if (!holds(pane, item))
                continue
            ++reached
            const box = item.mapToItem(pane, 0, 0, item.width, item.height)
            // The controls that were below the fold, photographed with their ring.
            if (item.objectName === ({ enforcement: "pill_0", notifications: "exportButton" })[data.tag]) {
                settle(window)
                verify(Driver.screenshot(window, "focus-in-view-" + data.tag))
            }
            if (box.y < 0 || box.y + box.height > pane.height || box.x < 0
                    || box.x + box.width > pane.width)
                faults.push((item.objectName || item.Accessible.name || String(item))
                            + " at " + JSON.stringify(box) + " in a pane of " + pane.height)
        }
        verify(reached > 0 || data.tag === "about", "Tab never reached the pane")
        verify(faults.length === 0, faults.join("\n"))
    }

    // The item holding the keyboard, or the nearest around it, named with `prefix`.
    function focusedNamed(window, prefix) {
        for (let item = window.activeFocusItem; item; item = item.parent) {
            if (item.objectName.startsWith(prefix))
                return item
        }
        return null
    }

    function tabTo(window, prefix) {
        for (let i = 0; i < 40 && !focusedNamed(window, prefix); ++i)
            keyClick(Qt.Key_Tab)
        verify(focusedNamed(window, prefix), "Tab never reached " + prefix)
    }

    // Closed with Done from the keyboard, the app-list editor gives the keyboard
    // back to the "Configure" that opened it, whether the list changed or not.
    function test_appListEditorGivesKeyboardBack_data() {
        return [{ tag: "unchanged", act: "" }, { tag: "removed", act: "remove-" },
                { tag: "added", act: "add-" }]
    }

    function test_appListEditorGivesKeyboardBack(data) {
        Driver.setRunningApps(["org.gnome.Calculator"])
        AppRouter.settingsPane = "smartPause"
        Driver.openWindow("farlook.settings")
        const window = Driver.window("farlook.settings")
        window.requestActivate()
        tryVerify(() => window.active)
        settle(window)
        child(window, "configure-video").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        const sheet = popup(window, "appListEditor")
        tryVerify(() => sheet.opened)
        settle(window)
        if (data.act !== "") {
            const listed = sheet.editor.listed.count
            tabTo(window, data.act)
            keyClick(Qt.Key_Return)
            tryVerify(() => sheet.editor.listed.count !== listed, 5000, "the list changed")
            settle(window)
        }
        tabTo(window, "done")
        keyClick(Qt.Key_Return)
        tryVerify(() => !sheet.visible)
        tryVerify(() => child(window, "configure-video").activeFocus, 5000,
                  "the keyboard is on " + window.activeFocusItem)
        verify(child(window, "configure-video").visualFocus, "with its ring")
    }

    // Opened from a key, Settings and the cadence page show the ring on the
    // control they give the keyboard to; opened by a click, none until a key.
    function test_openedByKeyShowsRing_data() {
        const rows = []
        for (const view of ["settings", "cadence"]) {
            for (const byKey of [true, false])
                rows.push({ tag: view + (byKey ? " from a key" : " by a click"), view, byKey })
        }
        return rows
    }

    function test_openedByKeyShowsRing(data) {
        Driver.setSetting("hasCompletedOnboarding", data.view === "settings")
        AppRouter.settingsPane = "timing"
        Driver.openWindow("farlook.main")
        const main = Driver.window("farlook.main")
        main.requestActivate()
        tryVerify(() => main.active)
        settle(main)
        const opener = child(main, data.view === "settings" ? "settingsButton" : "setUpButton")
        if (data.byKey) {
            opener.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
        } else {
            mouseClick(opener)
        }
        let area = null
        if (data.view === "settings") {
            tryVerify(() => Driver.window("farlook.settings") !== null)
            const settings = Driver.window("farlook.settings")
            tryVerify(() => settings.active)
            area = child(child(settings, "railRow-timing"), "railAction")
        } else {
            tryVerify(() => findChild(main.contentItem, "presetAction") !== null
                      && main.activeFocusItem?.objectName === "presetAction")
            area = main.activeFocusItem
        }
        tryVerify(() => area.activeFocus)
        compare(child(area, "focusRing").visible, data.byKey)
    }
}
