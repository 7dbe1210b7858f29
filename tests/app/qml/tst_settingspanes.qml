import QtQuick
import QtTest
import Farlook.Kit
import Farlook.Shell
import ShellTest

// The settings window's rail and panes and the onboarding's two pages: each
// control writes its key, each bound control follows a write made elsewhere,
// and screenshots of every pane in light and dark go to screenshots/settings.
ShellTestCase {
    name: "SettingsPanes"

    function openSettings(pane) {
        AppRouter.settingsPane = pane
        Driver.openWindow("farlook.settings")
        const window = Driver.window("farlook.settings")
        verify(window, "settings window built")
        verify(waitForRendering(window.contentItem))
        return window
    }

    function test_railFollowsTheRouter() {
        const window = openSettings("timing")
        const names = ["timing", "enforcement", "smartPause", "pausing", "websiteStats",
                       "notifications", "appearance", "about"]
        for (const pane of names) {
            mouseClick(child(window, "railRow-" + pane))
            compare(AppRouter.settingsPane, pane)
        }
        // Set from elsewhere (the popover's settings action): the pane follows.
        AppRouter.settingsPane = "pausing"
        verify(child(window, "PausingPane"))
        verify(child(window, "railRow-pausing").selected)
        verify(!child(window, "railRow-about").selected)
    }

    function test_timingWritesAndFollows() {
        const window = openSettings("timing")
        const work = child(window, "workIntervalStepper")
        compare(work.value, "20 min")
        work.increment()
        compare(Driver.setting("workIntervalSeconds"), 1260)
        Driver.setSetting("workIntervalSeconds", 600)
        compare(work.value, "10 min")
        const every = child(window, "longBreakEveryStepper")
        every.decrement()
        compare(Driver.setting("longBreakEvery"), 3)
        compare(every.value, "3 cycles")
    }

    function test_enforcementWritesAndFollows() {
        const window = openSettings("enforcement")
        const snooze = child(window, "snoozePills")
        compare(snooze.selection, 300)
        snooze.activated(180)
        compare(Driver.setting("snoozeDurationSeconds"), 180)
        // The popover's snooze length written elsewhere moves the pill.
        Driver.setSetting("snoozeDurationSeconds", 60)
        compare(snooze.selection, 60)
        verify(!child(window, "hardcoreNotice").visible)
        mouseClick(child(window, "levelCard-hardcore"))
        compare(Driver.setting("enforcementLevel"), "hardcore")
        verify(child(window, "hardcoreNotice").visible)
        child(window, "snoozesPerDayPills").activated(0)
        compare(Driver.setting("snoozesPerDay"), 0)
        child(window, "escapePills").activated("skip")
        compare(Driver.setting("doubleEscapeAction"), "skip")
        const lock = child(window, "lockOnBreakStartToggle")
        lock.toggled(true)
        compare(Driver.setting("lockOnBreakStart"), true)
        Driver.setSetting("lockOnBreakStart", false)
        compare(lock.isOn, false)
    }

    function test_pausingWritesAndWarns() {
        const window = openSettings("pausing")
        child(window, "idlePills").activated("off")
        compare(Driver.setting("idleMode"), "off")
        verify(!child(window, "neverPausesNotice").visible)
        for (const key of ["pauseOnScreenLock", "pauseOnDisplaySleep", "pauseOnSystemSleep"])
            Driver.setSetting(key, false)
        verify(child(window, "neverPausesNotice").visible)
        child(window, "pauseOnScreenLockToggle").toggled(true)
        compare(Driver.setting("pauseOnScreenLock"), true)
        verify(!child(window, "neverPausesNotice").visible)
        child(window, "idlePills").activated("custom")
        compare(Driver.setting("idleThresholdSeconds"), 60)
        verify(child(window, "idleThresholdRow").visible)
        child(window, "idleThresholdStepper").increment()
        compare(Driver.setting("idleThresholdSeconds"), 75)
    }

    function test_appearanceTurnsTheTheme() {
        const window = openSettings("appearance")
        mouseClick(child(window, "appearanceCard-dark"))
        compare(Driver.setting("appearance"), "dark")
        compare(child(window, "appearancePills").selection, "dark")
    }

    function test_smartPauseWritesAndCounts() {
        const window = openSettings("smartPause")
        compare(child(window, "detectorRow-focusApps").caption,
                "Add the apps that mean you're heads-down")
        compare(child(window, "detectorRow-screenSharing").caption,
                "Pauses while a capture process is running \u00b7 3 apps")
        compare(child(window, "toggle-focusApps").isOn, false)
        child(window, "toggle-focusApps").toggled(true)
        compare(Driver.setting("smartPauseFocusApps"), true)
        child(window, "toggle-video").toggled(false)
        compare(Driver.setting("smartPauseVideo"), false)
        Driver.setSetting("smartPauseVideo", true)
        compare(child(window, "toggle-video").isOn, true)
        // An emptied screen-sharing list still offers "Configure", so its
        // built-in list can be restored.
        Driver.setSetting("captureAppBundleIDs", [])
        compare(child(window, "detectorRow-screenSharing").caption,
                "Pauses while a capture process is running \u00b7 0 apps")
        verify(child(window, "configure-screenSharing").visible)
        compare(child(window, "statusText").text, "Nothing detected right now")
    }

    // A sheet or dialog of the window: not an item, so found among its objects.
    function popup(window, name) {
        const found = findChild(window, name)
        verify(found, "no popup named " + name)
        return found
    }

    // The row named `name` of the list named `listName`, scrolled into view:
    // a list builds only the rows in view.
    function shownRow(window, listName, name) {
        const list = child(window, listName)
        for (let i = 0; i < list.count; ++i) {
            list.positionViewAtIndex(i, ListView.Contain)
            const row = findChild(list, name)
            if (row) {
                list.positionViewAtIndex(row.index, ListView.Contain)
                settle(window)
                return row
            }
        }
        verify(false, "no row named " + name)
    }

    function openEditor(window, kind) {
        // A changed list rebuilds the rows; click where they are drawn.
        settle(window)
        mouseClick(child(window, "configure-" + kind))
        const sheet = popup(window, "appListEditor")
        tryVerify(() => sheet.opened)
        verify(waitForRendering(window.contentItem))
        return sheet
    }

    function test_appListEditorStoresEveryChange() {
        const window = openSettings("smartPause")
        let sheet = openEditor(window, "video")
        verify(Driver.screenshot(window, "settings/appListEditor-light"))
        compare(sheet.editor.listed.count, 14)
        // Installed apps go by their desktop entries' names, running or not.
        compare(shownRow(window, "listedApps", "listed-firefox_firefox").name,
                "Firefox Web Browser")
        compare(shownRow(window, "listedApps", "listed-brave_brave").name, "Brave Web Browser")
        compare(shownRow(window, "listedApps", "listed-org.videolan.VLC").name, "VLC media player")
        compare(shownRow(window, "listedApps", "listed-com.brave.Browser").name, "Brave")
        compare(child(window, "add-org.gnome.Calls-0").name, "Calls")
        Theme.appearance = "dark"
        verify(waitForRendering(window.contentItem))
        verify(Driver.screenshot(window, "settings/appListEditor-dark"))
        Theme.appearance = "light"
        verify(waitForRendering(window.contentItem))
        // Removing one stores the other thirteen, where nothing was stored.
        compare(Driver.setting("videoAppBundleIDs"), undefined)
        mouseClick(child(shownRow(window, "listedApps", "listed-brave-browser"),
                         "remove-brave-browser"))
        const stored = Driver.setting("videoAppBundleIDs")
        compare(stored.length, 13)
        verify(!stored.includes("brave-browser"))
        // mpv runs in two processes: offered twice, stored once, then offered no more.
        compare(sheet.editor.running.count, 3)
        mouseClick(child(window, "add-mpv-2"))
        compare(Driver.setting("videoAppBundleIDs").filter(id => id === "mpv").length, 1)
        compare(sheet.editor.running.count, 1)
        mouseClick(child(window, "done"))
        tryVerify(() => !sheet.opened)
        compare(child(window, "detectorRow-video").caption,
                "Pauses while an app in the list is playing audio \u00b7 14 apps")

        // Restoring focus apps stores an empty list, not the absence of one.
        Driver.setSetting("focusAppBundleIDs", ["org.gnome.Calls"])
        sheet = openEditor(window, "focusApps")
        compare(sheet.editor.listed.count, 1)
        verify(!child(window, "noAppsYet").visible)
        mouseClick(child(window, "restoreDefaults"))
        compare(Driver.setting("focusAppBundleIDs"), [])
        verify(child(window, "noAppsYet").visible)
        // Closing by Escape keeps what was stored and closes the editor.
        keyClick(Qt.Key_Escape)
        tryVerify(() => !sheet.opened)
        compare(sheet.editor, null)
        compare(Driver.setting("focusAppBundleIDs"), [])

        // Restoring screen sharing after emptying it brings its list back.
        Driver.setSetting("captureAppBundleIDs", [])
        sheet = openEditor(window, "screenSharing")
        mouseClick(child(window, "restoreDefaults"))
        compare(Driver.setting("captureAppBundleIDs").length, 3)
    }

    // An app removed by keyboard leaves the list scrolled where it was, and the
    // keyboard on the row after it (before it, at the end).
    function test_appListEditorKeepsItsPlace() {
        const window = openSettings("smartPause")
        const sheet = openEditor(window, "video")
        const list = child(window, "listedApps")
        verify(list.contentHeight > list.height, "the list scrolls")
        list.positionViewAtIndex(6, ListView.Beginning)
        settle(window)
        const scrolled = list.contentY
        verify(scrolled > 0)
        const next = list.itemAtIndex(8).bundleID
        list.itemAtIndex(7).takeKeyboard()
        keyClick(Qt.Key_Space)
        compare(sheet.editor.listed.count, 13)
        tryVerify(() => list.itemAtIndex(7).keyboardTarget.activeFocus, 5000,
                  "the keyboard on the next row")
        compare(list.itemAtIndex(7).bundleID, next)
        compare(list.contentY, scrolled, "the list stayed where it was")

        const last = list.count - 1
        list.positionViewAtEnd()
        settle(window)
        const before = list.itemAtIndex(last - 1).bundleID
        list.itemAtIndex(last).takeKeyboard()
        keyClick(Qt.Key_Space)
        compare(sheet.editor.listed.count, 12)
        tryVerify(() => list.itemAtIndex(last - 1).keyboardTarget.activeFocus, 5000,
                  "the keyboard on the row before")
        compare(list.itemAtIndex(last - 1).bundleID, before)
    }

    // Whether `item` lies wholly inside `outer` as drawn now.
    function inside(item, outer) {
        const r = item.mapToItem(outer, 0, 0, item.width, item.height)
        return r.x >= -0.5 && r.y >= -0.5 && r.x + r.width <= outer.width + 0.5
                && r.y + r.height <= outer.height + 0.5
    }

    // The rows a list has built, each checked to lie in its view.
    function builtRows(list, prefix) {
        const rows = []
        const content = list.contentItem
        for (let i = 0; i < content.children.length; ++i) {
            const row = content.children[i]
            if (!row.objectName.startsWith(prefix) || !row.visible)
                continue
            verify(row.y + row.height > list.contentY && row.y < list.contentY + list.height,
                   row.objectName + " built out of view")
            rows.push(row)
        }
        return rows
    }

    // At the window's minimum size with twenty apps running: the actions stay
    // in the window, the lists scroll and build only the rows in view, and Tab
    // walks every row, each brought into view, then the actions, and round.
    function test_appListEditorAtTheMinimumSize() {
        const everyday = ["org.gnome.Calculator", "org.gnome.Calendar", "org.gnome.Characters",
                          "org.gnome.clocks", "org.gnome.Contacts", "org.gnome.DiskUtility",
                          "simple-scan", "org.gnome.Evince", "org.gnome.font-viewer",
                          "org.gnome.Loupe", "org.gnome.Logs", "org.gnome.Maps",
                          "org.gnome.Music", "org.gnome.Shotwell", "org.gnome.SystemMonitor",
                          "org.gnome.Terminal", "org.gnome.TextEditor", "org.gnome.Totem",
                          "org.gnome.Weather", "org.gnome.FileRoller"]
        // Helpers run beside them and are never offered.
        Driver.setRunningApps(everyday.concat(["python3.11", "xdg-desktop-portal-gtk",
                                               "xdg-desktop-portal-gnome"]))
        const window = openSettings("smartPause")
        window.width = window.minimumWidth
        window.height = window.minimumHeight
        tryCompare(window.contentItem, "height", 520)
        tryCompare(window.contentItem, "width", 780)
        window.requestActivate()
        tryCompare(window, "active", true)
        const sheet = openEditor(window, "video")
        settle(window)
        compare(sheet.editor.running.count, 20)

        for (const name of ["restoreDefaults", "done"]) {
            const button = child(window, name)
            verify(inside(button, window.contentItem), name + " outside the window")
            verify(inside(button, sheet.contentItem), name + " outside the sheet")
        }
        const listed = child(window, "listedApps")
        const running = child(window, "runningApps")
        for (const list of [listed, running]) {
            verify(inside(list, sheet.contentItem), list.objectName + " outside the sheet")
            verify(list.contentHeight > list.height, list.objectName + " scrolls")
        }
        const builtListed = builtRows(listed, "listed-")
        const builtRunning = builtRows(running, "add-")
        verify(builtListed.length > 0 && builtListed.length < listed.count)
        verify(builtRunning.length > 0 && builtRunning.length < running.count)
        for (const mode of ["light", "dark"]) {
            Theme.appearance = mode
            settle(window)
            verify(Driver.screenshot(window, "settings/appListEditor-minimum-" + mode))
        }

        // Round from Done: every row once, in order, each in view when reached.
        const doneButton = child(window, "done")
        doneButton.forceActiveFocus(Qt.TabFocusReason)
        const reached = []
        for (let i = 0; i < listed.count + running.count + 2; ++i) {
            keyClick(Qt.Key_Tab)
            const focused = window.activeFocusItem
            verify(focused, "the keyboard went nowhere")
            // The name alone tells each row from the others, as a screen reader reads it.
            reached.push(focused.name !== undefined && focused.name !== ""
                         ? focused.name : focused.objectName)
            const list = i < listed.count ? listed : i < listed.count + running.count ? running
                                                                                      : null
            if (list) {
                settle(window)
                verify(inside(focused, list), reached[i] + " reached out of view at " + i)
            }
        }
        compare(reached.length, 36)
        verify(reached[0].startsWith("Remove Brave "), reached[0])
        compare(new Set(reached.slice(0, 14)).size, 14)
        verify(reached.slice(0, 14).every(name => name.startsWith("Remove ")))
        compare(new Set(reached.slice(14, 34)).size, 20)
        verify(reached.slice(14, 34).every(name => name.startsWith("Add ")))
        verify(!reached.some(name => name.includes("Portal") || name.includes("Python")))
        compare(reached.slice(34), ["restoreDefaults", "done"])
        // And back the other way to the last running app.
        keyClick(Qt.Key_Backtab)
        keyClick(Qt.Key_Backtab)
        const back = window.activeFocusItem
        compare(back.name, reached[33])
        verify(inside(window.activeFocusItem, running))
    }

    function test_websiteStatsAsksForConsentItself() {
        const window = openSettings("websiteStats")
        const firefox = child(window, "browserRow-firefox")
        tryCompare(firefox, "caption", "Farlook will ask you when you allow it")
        tryCompare(child(window, "browserRow-chromium"), "caption",
                   "Closed \u2014 it will be opened in the background when you allow it")
        const consent = popup(window, "consentDialog")
        const action = child(window, "action-firefox")
        verify(!action.visible)

        // Switching on writes the key and asks at once; a no is recorded.
        child(window, "toggle-firefox").toggled(true)
        compare(Driver.setting("websiteStats.firefox"), true)
        tryVerify(() => consent.opened)
        compare(child(window, "consentTitle").text,
                "Let Farlook read the current website in Firefox?")
        compare(action.text, "Asking\u2026")
        mouseClick(child(window, "denyButton"))
        tryVerify(() => !consent.opened)
        tryCompare(firefox, "caption",
                   "Not allowed \u2014 you said no; choose Ask Again\u2026 to change it")
        compare(Driver.setting("websiteStatsConsent.firefox"), "denied")
        compare(action.text, "Ask Again\u2026")

        // The way back from a no is on this pane.
        verify(waitForRendering(window.contentItem))
        mouseClick(action)
        tryVerify(() => consent.opened)
        mouseClick(child(window, "allowButton"))
        tryCompare(firefox, "caption", "Allowed \u2014 reading the current domain")
        compare(Driver.setting("websiteStatsConsent.firefox"), "granted")
        verify(!action.visible)
        // Switched off, the row no longer claims to read anything.
        child(window, "toggle-firefox").toggled(false)
        compare(firefox.caption, "Off \u2014 nothing is read")
        child(window, "toggle-firefox").toggled(true)
        compare(firefox.caption, "Allowed \u2014 reading the current domain")

        // Closing the step without an answer records nothing.
        child(window, "toggle-chromium").toggled(true)
        tryVerify(() => consent.opened)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !consent.opened)
        compare(Driver.setting("websiteStatsConsent.chromium"), undefined)
        compare(child(window, "action-chromium").text, "Allow\u2026")
    }

    function test_notificationsWriteAndPreview() {
        const window = openSettings("notifications")
        compare(child(window, "retentionPills").selection, 365)
        child(window, "retentionPills").activated(0)
        compare(Driver.setting("historyRetentionDays"), 0)
        child(window, "soundOnBreakToggle").toggled(true)
        compare(Driver.setting("soundOnBreakStart"), true)
        child(window, "warningHUDToggle").toggled(false)
        compare(Driver.setting("warningHUDEnabled"), false)
        Driver.setSetting("dailySummaryEnabled", false)
        compare(child(window, "dailySummaryToggle").isOn, false)
        compare(child(child(window, "summaryPreview"), "body").text,
                "0 breaks, 0 skipped, honest screen time for the day.")
    }

    function test_exportGoesThroughTheSaveDialog() {
        const window = openSettings("notifications")
        const pane = child(window, "NotificationsDataPane")
        const chooser = popup(window, "exportDialog")
        const button = child(window, "exportButton")
        const folder = Driver.scratchFolder("exported")
        pane.exportFolder = "file://" + folder
        mouseClick(button)
        tryVerify(() => chooser.showing)
        compare(Driver.saveDialogFile(), folder + "/Farlook-history.csv")
        verify(Driver.finishSaveDialog(true))
        tryCompare(child(window, "exportMessage"), "text", "Exported to Farlook-history.csv.")
        compare(Driver.readFile(folder + "/Farlook-history.csv"), "day,seconds\n")
        // The keyboard is back on the button that opened the dialog.
        tryVerify(() => button.activeFocus)

        // Cancelled, nothing is written, and the keyboard is back too.
        const cancelled = Driver.scratchFolder("cancelled")
        pane.exportFolder = "file://" + cancelled
        button.forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryVerify(() => chooser.showing)
        verify(Driver.finishSaveDialog(false))
        tryVerify(() => !chooser.showing)
        tryVerify(() => button.activeFocus)
        compare(Driver.readFile(cancelled + "/Farlook-history.csv"), undefined)

        // A history that cannot be read writes nothing and says so.
        Driver.setHistoryFails(true)
        const untouched = Driver.scratchFolder("failed")
        pane.exportFolder = "file://" + untouched
        mouseClick(button)
        tryVerify(() => chooser.showing)
        verify(Driver.finishSaveDialog(true))
        tryCompare(child(window, "exportMessage"), "text",
                   "Couldn't read the history, so nothing was exported.")
        compare(Driver.readFile(untouched + "/Farlook-history.csv"), undefined)
    }

    function test_wipeAsksFirst() {
        const window = openSettings("notifications")
        mouseClick(child(window, "deleteButton"))
        const dialog = popup(window, "deleteDialog")
        tryVerify(() => dialog.opened)
        verify(waitForRendering(window.contentItem))
        verify(Driver.screenshot(window, "settings/deleteConfirmation-light"))
        Theme.appearance = "dark"
        verify(waitForRendering(window.contentItem))
        verify(Driver.screenshot(window, "settings/deleteConfirmation-dark"))
        compare(Driver.historyDeletions(), 0)
        mouseClick(child(window, "cancelDeleteButton"))
        tryVerify(() => !dialog.opened)
        compare(Driver.historyDeletions(), 0)
        verify(!child(window, "deletionMessage").visible)

        mouseClick(child(window, "deleteButton"))
        tryVerify(() => dialog.opened)
        mouseClick(child(window, "confirmDeleteButton"))
        tryVerify(() => !dialog.opened)
        compare(Driver.historyDeletions(), 1)
        tryCompare(child(window, "deletionMessage"), "text", "Deleted 12 days of history.")

        // A failed wipe says so instead of "Deleted 0 days".
        Driver.setHistoryFails(true)
        mouseClick(child(window, "deleteButton"))
        tryVerify(() => dialog.opened)
        mouseClick(child(window, "confirmDeleteButton"))
        tryVerify(() => child(window, "deletionMessage").text !== "Deleted 12 days of history.")
        verify(!child(window, "deletionMessage").text.startsWith("Deleted"))
    }

    // From the keyboard: Return on the button opens the confirmation, Escape
    // closes only the confirmation, and the keyboard is back on the button.
    function test_wipeConfirmationByKeyboard() {
        const window = openSettings("notifications")
        window.requestActivate()
        tryCompare(window, "active", true)
        const button = child(window, "deleteButton")
        button.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        const dialog = popup(window, "deleteDialog")
        tryVerify(() => dialog.opened)
        verify(!button.activeFocus, "the confirmation holds the keyboard")
        keyClick(Qt.Key_Escape)
        tryVerify(() => !dialog.visible)
        verify(window.visible, "Escape closes only the confirmation")
        compare(Driver.historyDeletions(), 0)
        tryVerify(() => button.activeFocus, 5000, "the keyboard back on the button")
    }

    function cleanup() {
        Theme.appearance = "system"
        Driver.reset()
    }

    function test_screenshots_data() {
        return [
            { tag: "timing" }, { tag: "enforcement" }, { tag: "pausing" },
            { tag: "appearance" }, { tag: "about" }, { tag: "smartPause" },
            { tag: "websiteStats" }, { tag: "notifications" },
        ]
    }

    function test_screenshots(data) {
        for (const mode of ["light", "dark"]) {
            Driver.setSetting("appearance", mode)
            Theme.appearance = mode
            const window = openSettings(data.tag)
            verify(Driver.screenshot(window, "settings/" + data.tag + "-" + mode))
            Driver.closeWindow("farlook.settings")
            Driver.reset()
        }
    }

    function test_onboardingFitsTheWindow_data() {
        return [
            { tag: "default", width: 1040, height: 660, scrolls: false },
            { tag: "minimum", width: 900, height: 560, scrolls: true },
        ]
    }

    // At the default size the welcome page shows whole; at the minimum size it
    // may scroll, but its main action is in view before anything is scrolled.
    // The cadence page's main action, likewise.
    function test_onboardingFitsTheWindow(data) {
        Driver.openWindow("farlook.main")
        const window = Driver.window("farlook.main")
        window.width = data.width
        window.height = data.height
        tryCompare(window.contentItem, "width", data.width)
        tryCompare(window.contentItem, "height", data.height)
        settle(window)
        const scroller = child(window, "onboardingScroller")
        if (!data.scrolls)
            verify(scroller.contentHeight <= scroller.height, "the welcome page scrolls")
        compare(scroller.contentY, 0)
        verify(inside(child(window, "setUpButton"), window.contentItem),
               "Set Up My Cadence below the fold")
        for (const mode of ["light", "dark"]) {
            Theme.appearance = mode
            settle(window)
            verify(Driver.screenshot(window, "settings/onboarding-welcome-" + data.tag + "-" + mode))
        }
        mouseClick(child(window, "setUpButton"))
        settle(window)
        if (!data.scrolls)
            verify(scroller.contentHeight <= scroller.height, "the cadence page scrolls")
        compare(scroller.contentY, 0)
        verify(inside(child(window, "startButton"), window.contentItem),
               "Start the First Interval below the fold")
        verify(Driver.screenshot(window, "settings/onboarding-cadence-" + data.tag + "-dark"))
    }

    function test_onboardingPages() {
        for (const mode of ["light", "dark"]) {
            Driver.setSetting("appearance", mode)
            Theme.appearance = mode
            Driver.openWindow("farlook.main")
            const window = Driver.window("farlook.main")
            verify(waitForRendering(window.contentItem))
            verify(Driver.screenshot(window, "settings/onboarding-welcome-" + mode))
            mouseClick(child(window, "setUpButton"))
            verify(waitForRendering(window.contentItem))
            verify(Driver.screenshot(window, "settings/onboarding-cadence-" + mode))
            mouseClick(child(window, "presetCard-strict"))
            mouseClick(child(window, "backButton"))
            compare(Driver.setting("workIntervalSeconds"), undefined)
            mouseClick(child(window, "setUpButton"))
            mouseClick(child(window, "presetCard-gentle"))
            mouseClick(child(window, "startButton"))
            compare(Driver.setting("workIntervalSeconds"), 1800)
            compare(Driver.setting("breakDurationSeconds"), 20)
            compare(Driver.setting("hasCompletedOnboarding"), true)
            compare(Driver.stateName(), "working")
            Driver.reset()
        }
    }
}
