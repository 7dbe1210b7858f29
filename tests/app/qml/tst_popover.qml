import QtQuick
import QtTest
import Farlook.App
import Farlook.Kit
import Farlook.Shell
import ShellTest

// The popover per engine state and pause reason, its quick actions and its
// footer, with the real engine behind it.
ShellTestCase {
    name: "Popover"

    function open() {
        const popover = Driver.openPopover()
        verify(popover, "popover built")
        verify(waitForRendering(popover.contentItem))
        return popover
    }

    function texts(popover) {
        return {
            eyebrow: child(popover, "eyebrow").text,
            value: child(popover, "headerValue").text,
            caption: child(popover, "headerCaption").text,
            ring: child(popover, "ring").label,
            cycle: child(popover, "cycleText").text,
            primary: child(popover, "primaryAction").text,
            secondary: child(popover, "secondaryAction").text,
            secondaryEnabled: child(popover, "secondaryAction").enabled,
            tertiary: child(popover, "tertiaryAction").text
        }
    }

    function test_header_data() {
        return [
            { tag: "idle", state: "idle", eyebrow: "Not running", value: "Not counting",
              caption: "The timer is stopped.", ring: "0:00", primary: "Pause",
              secondary: "Skip", secondaryEnabled: false, tertiary: "Break Now" },
            { tag: "working", state: "working", eyebrow: "Next break in", value: "20 min",
              caption: "Then 20 s away from the screen.", ring: "20:00", primary: "Pause",
              secondary: "Skip", secondaryEnabled: true, tertiary: "Break Now" },
            { tag: "preBreakWarning", state: "preBreakWarning", eyebrow: "Next break in",
              value: "5 sec", caption: "Then 20 s away from the screen.", ring: "0:05",
              primary: "Pause", secondary: "Snooze", secondaryEnabled: true,
              tertiary: "Break Now" },
            { tag: "onBreak", state: "onBreak", eyebrow: "Break ends in", value: "20 sec",
              caption: "Look 20 feet away.", ring: "0:20", primary: "Pause",
              secondary: "Snooze", secondaryEnabled: true, tertiary: "End Break" },
            { tag: "paused", state: "paused:manual", eyebrow: "Paused", value: "20 min",
              caption: "Paused by you. Resume when ready.", ring: "20:00", primary: "Resume",
              secondary: "Skip", secondaryEnabled: false, tertiary: "Break Now" },
        ]
    }

    function test_header(data) {
        Driver.setState(data.state)
        const shown = texts(open())
        compare(shown.eyebrow, data.eyebrow)
        compare(shown.value, data.value)
        compare(shown.caption, data.caption)
        compare(shown.ring, data.ring)
        verify(/^Cycle [1-4] of 4( · long break next)?$/.test(shown.cycle), shown.cycle)
        compare(shown.primary, data.primary)
        compare(shown.secondary, data.secondary)
        compare(shown.secondaryEnabled, data.secondaryEnabled)
        compare(shown.tertiary, data.tertiary)
    }

    function test_pauseCaption_data() {
        return [
            { tag: "manual", caption: "Paused by you. Resume when ready." },
            { tag: "systemSleep", caption: "The computer slept. Resumes on wake." },
            { tag: "screenLocked", caption: "Screen locked. Resumes on unlock." },
            { tag: "displaySleep", caption: "Display asleep. Resumes on wake." },
            { tag: "userIdle", caption: "You stepped away. Resumes on input." },
            { tag: "meeting", caption: "You're on a call. Resumes when it ends." },
            { tag: "videoPlayback", caption: "Something is playing. Resumes when it stops." },
            { tag: "screenSharing", caption: "Capturing the screen. Resumes when you stop." },
            { tag: "focusApp", caption: "Deep focus app in front. Resumes when you leave." },
        ]
    }

    function test_pauseCaption(data) {
        Driver.setState("paused:" + data.tag)
        const popover = open()
        compare(Driver.stateName(), "paused:" + data.tag)
        compare(child(popover, "eyebrow").text, "Paused")
        compare(child(popover, "headerCaption").text, data.caption)
    }

    // Each tap decides from the engine's state at that moment.
    function test_quickAction_data() {
        return [
            { tag: "Pause while working", state: "working", button: "primaryAction",
              after: "paused:manual" },
            { tag: "Pause while idle", state: "idle", button: "primaryAction",
              after: "paused:manual" },
            { tag: "Resume", state: "paused:screenLocked", button: "primaryAction",
              after: "working" },
            { tag: "Break Now while working", state: "working", button: "tertiaryAction",
              after: "onBreak" },
            { tag: "Break Now while paused", state: "paused:manual", button: "tertiaryAction",
              after: "onBreak" },
            { tag: "Snooze in the warning", state: "preBreakWarning", button: "secondaryAction",
              after: "working" },
            { tag: "Skip next while working", state: "working", button: "secondaryAction",
              after: "working" },
            { tag: "Snooze during a break", state: "onBreak", button: "secondaryAction",
              after: "working" },
            { tag: "Skip while paused does nothing", state: "paused:manual",
              button: "secondaryAction", after: "paused:manual" },
        ]
    }

    function test_quickAction(data) {
        Driver.setState(data.state)
        const popover = open()
        mouseClick(child(popover, data.button))
        compare(Driver.stateName(), data.after)
    }

    function test_snoozeUsesTheStoredLength() {
        Driver.setSetting("snoozeDurationSeconds", 180)
        Driver.setState("preBreakWarning")
        mouseClick(child(open(), "secondaryAction"))
        compare(Driver.timeUntilNextBreak(), 180)
    }

    function test_skipNextStartsAFreshInterval() {
        Driver.setState("working")
        Driver.advance(300)
        mouseClick(child(open(), "secondaryAction"))
        compare(Driver.stateName(), "working")
        compare(Driver.timeUntilNextBreak(), 1200)
        compare(Driver.breaksSkippedToday(), 1)
    }

    // End Break is a skip under the break's guard: refused in the first five
    // seconds at the default enforcement level, taken after.
    function test_endBreakSkipsOnceAllowed() {
        Driver.setState("onBreak")
        const popover = open()
        const end = child(popover, "tertiaryAction")
        compare(end.text, "End Break")
        mouseClick(end)
        compare(Driver.stateName(), "onBreak")
        Driver.advance(6)
        mouseClick(end)
        compare(Driver.stateName(), "working")
        compare(Driver.breaksSkippedToday(), 1)
        compare(child(popover, "skippedText").text, "1")
        compare(child(popover, "completedText").text, "0 / 1")
    }

    function test_todayOnANewDay() {
        Driver.startNewDay()
        const popover = open()
        compare(child(popover, "completedText").text, "0 / 0")
        compare(child(popover, "completionBar").fraction, 0)
        compare(child(popover, "screenTimeText").text, "1 h 23 m")
        compare(child(popover, "skippedText").text, "0")
        verify(!child(popover, "activeTaskRow").visible, "no store, no active task")
    }

    // Content that grows while open (the active-task row arriving) keeps the
    // edge toward the panel: on a bottom panel the popover grows upward, never
    // over the pointer or past the screen's edge.
    function test_growingContentKeepsThePanelSideEdge() {
        const screen = Qt.application.screens[0]
        const pointerY = screen.virtualY + screen.height - 10
        Driver.movePointer(screen.virtualX + screen.width / 2, pointerY)
        const popover = open()
        // Placed at its final size: 8 px above the pointer.
        const bottom = popover.y + popover.height
        compare(bottom, pointerY - 8)
        popover.height = popover.height + 62
        tryCompare(popover, "height", popover.height)
        tryVerify(() => popover.y + popover.height === bottom,
                  5000, "bottom edge stays at " + bottom + ", is " + (popover.y + popover.height))
        Driver.movePointer(0, 0)
    }

    function test_footerNavigation_data() {
        return [
            { tag: "screenTime", window: "farlook.main", tab: "screenTime", detail: "" },
            { tag: "usageDetail", window: "farlook.main", tab: "screenTime", detail: "apps" },
            { tag: "tasks", window: "farlook.main", tab: "tasks", detail: "" },
            { tag: "breaks", window: "farlook.main", tab: "breaks", detail: "" },
            { tag: "settings", window: "farlook.settings", tab: "screenTime", detail: "" },
        ]
    }

    function test_footerNavigation(data) {
        Driver.setSetting("hasCompletedOnboarding", true)
        AppRouter.settingsPane = "about"
        const popover = open()
        const button = child(popover, "footer." + data.tag)
        mouseClick(button)
        compare(AppRouter.mainTab, data.tab)
        // The screen-time page takes the usage-detail request and opens the
        // sheet on its source; nothing else asks for it.
        compare(AppRouter.pendingUsageDetail, "")
        if (data.tab === "screenTime" && data.window === "farlook.main") {
            const sheet = child(Driver.window(data.window), "ScreenTimeView").detailSheet
            if (data.detail !== "") {
                tryCompare(sheet, "opened", true)
                tryVerify(() => sheet.model && sheet.model.source === data.detail)
            } else {
                verify(!sheet.visible, "no sheet without a request")
            }
        }
        compare(AppRouter.settingsPane, data.tag === "settings" ? "timing" : "about")
        compare(Driver.windowNames(), [data.window])
        verify(!Driver.popoverOpen(), "the popover closes once it navigated")
        tryCompare(Driver.window(data.window), "active", true)
    }

    // A second navigation focuses the open window instead of opening another.
    function test_footerFocusesAnOpenWindow() {
        Driver.setSetting("hasCompletedOnboarding", true)
        Driver.openWindow("farlook.main")
        Driver.openWindow("farlook.settings")
        AppRouter.mainTab = "breaks"
        tryCompare(Driver.window("farlook.settings"), "active", true)

        mouseClick(child(open(), "footer.screenTime"))
        compare(AppRouter.mainTab, "screenTime")
        compare(Driver.windowNames(), ["farlook.main", "farlook.settings"])
        tryCompare(Driver.window("farlook.main"), "active", true)

        AppRouter.settingsPane = "appearance"
        mouseClick(child(open(), "footer.settings"))
        compare(AppRouter.settingsPane, "timing")
        compare(Driver.windowNames(), ["farlook.main", "farlook.settings"])
        tryCompare(Driver.window("farlook.settings"), "active", true)
    }

    // Escape closes the popover and gives the keyboard back to the window that
    // had it when the popover opened, if that window is still shown; a popover
    // left for another window or for a destination gives nothing back.
    function test_escapeGivesTheKeyboardBack_data() {
        return [
            { tag: "window still shown", shown: true, close: "escape", requests: [42] },
            { tag: "window gone meanwhile", shown: false, close: "escape", requests: [] },
            { tag: "focus moved elsewhere", shown: true, close: "focusLoss", requests: [] },
            { tag: "a destination opened", shown: true, close: "navigate", requests: [] },
        ]
    }

    function test_escapeGivesTheKeyboardBack(data) {
        Driver.setSetting("hasCompletedOnboarding", true)
        Driver.setDesktopWindow(42, true, true)
        const popover = open()
        popover.requestActivate()
        tryCompare(popover, "active", true)
        Driver.setDesktopWindow(42, data.shown, false)
        if (data.close === "escape") {
            keyClick(Qt.Key_Escape)
        } else if (data.close === "focusLoss") {
            elsewhere.show()
            elsewhere.requestActivate()
            tryCompare(elsewhere, "active", true)
        } else {
            mouseClick(child(popover, "footer.tasks"))
        }
        tryVerify(() => !Driver.popoverOpen(), 5000, "the popover closes")
        compare(Driver.keyboardRequests(), data.requests)
        elsewhere.close()
    }

    Window {
        id: elsewhere
        width: 200
        height: 100
    }

    function test_footerTitlesAndQuit() {
        const popover = open()
        const titles = ["screenTime", "usageDetail", "tasks", "breaks", "settings", "quit"]
            .map(item => child(popover, "footer." + item).title)
        compare(titles, ["Screen Time", "App Usage Detail", "Tasks", "Break History",
                         "Settings", "Quit Farlook"])
        mouseClick(child(popover, "footer.quit"))
        compare(Driver.quitRequests, 1)
        compare(Driver.windowNames(), [])
    }

    // While writes wait for the history the popover says so under its header,
    // whole at the popover's width in both appearances and as one line for a
    // screen reader; it goes when they land, and the popover shrinks back.
    function test_saveBacklogLine() {
        Driver.setState("working")
        const popover = open()
        const line = child(popover, "saveBacklogLine")
        verify(!line.visible, "nothing waits")
        const height = popover.height
        Driver.showSaveBacklog(40, 2)
        tryVerify(() => line.visible)
        const text = "History can't be saved right now: the disk is full. 2 breaks are waiting "
                     + "and will be saved."
        compare(child(line, "bannerText").text, text)
        compare(line.Accessible.name, text)
        tryVerify(() => popover.height > height)
        for (const mode of ["light", "dark"]) {
            Theme.appearance = mode
            verifyLayout(popover, mode)
            verify(Driver.screenshot(popover, "popover-waiting-" + mode))
        }
        Theme.appearance = "system"
        Driver.showSaveBacklog(0, 0)
        tryVerify(() => !line.visible)
        tryCompare(popover, "height", height)
    }

    // Each state's texts hold in both appearances, no word left alone.
    function test_screenshots_data() {
        return [
            { tag: "working", state: "working" },
            { tag: "break", state: "onBreak" },
            { tag: "paused", state: "paused:meeting" },
            { tag: "away", state: "paused:userIdle" },
        ]
    }

    function test_screenshots(data) {
        Driver.setState(data.state)
        const popover = open()
        for (const mode of ["light", "dark"]) {
            Theme.appearance = mode
            verifyLayout(popover, mode)
            verify(Driver.screenshot(popover, "popover-" + data.tag + "-" + mode))
        }
        Theme.appearance = "system"
    }
}
