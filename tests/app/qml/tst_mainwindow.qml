import QtQuick
import QtTest
import Farlook.App
import Farlook.Shell
import ShellTest

// The main and settings windows: sizes and minimums, the onboarding in front
// until it is finished, the top bar, the gear, and windows destroyed on close.
ShellTestCase {
    name: "MainWindow"

    function openMain() {
        Driver.openWindow("farlook.main")
        const window = Driver.window("farlook.main")
        verify(window, "main window built")
        verify(waitForRendering(window.contentItem))
        return window
    }

    function test_sizes() {
        const main = openMain()
        compare([main.width, main.height, main.minimumWidth, main.minimumHeight],
                [1040, 660, 900, 560])
        Driver.openWindow("farlook.settings")
        const settings = Driver.window("farlook.settings")
        compare([settings.width, settings.height, settings.minimumWidth, settings.minimumHeight],
                [860, 600, 780, 520])
        compare(settings.title, "Settings")
    }

    function test_onboardingUntilFinished() {
        const window = openMain()
        const onboarding = child(window, "OnboardingView")
        verify(!child(window, "app").visible)
        compare(Driver.stateName(), "idle")
        verify(Driver.screenshot(window, "main-window-onboarding"))

        mouseClick(child(onboarding, "finishButton"))
        compare(Driver.setting("hasCompletedOnboarding"), true)
        compare(Driver.stateName(), "working")
        verify(child(window, "app").visible)
        compare(child(window, "meta").text, "next break 20:00")
        verify(child(window, "ScreenTimeView").visible)
        // This run has no history store: the page says so above its cards.
        verify(child(window, "storeBanner").visible)
        compare(child(window, "bannerText").text, "History is unavailable \u2014 the timer is "
                + "still running, but nothing is being saved.")
        verify(waitForRendering(window.contentItem))
        verify(Driver.screenshot(window, "main-window"))
    }

    function test_statusText_data() {
        return [
            { tag: "idle", state: "idle", text: "idle" },
            { tag: "working", state: "working", text: "next break 20:00" },
            { tag: "warning", state: "preBreakWarning", text: "next break 0:05" },
            { tag: "break", state: "onBreak", text: "on break 0:20" },
            { tag: "screenLocked", state: "paused:screenLocked", text: "paused \u00b7 lock" },
            { tag: "userIdle", state: "paused:userIdle", text: "paused \u00b7 idle" },
            { tag: "manual", state: "paused:manual", text: "paused \u00b7 manual" },
        ]
    }

    function test_statusText(data) {
        Driver.setSetting("hasCompletedOnboarding", true)
        const window = openMain()
        Driver.setState(data.state)
        compare(child(window, "meta").text, data.text)
    }

    // Set while no window shows the text: a window opened afterwards shows it.
    function test_statusTextOfAStateSetBeforeOpening_data() {
        return test_statusText_data()
    }

    function test_statusTextOfAStateSetBeforeOpening(data) {
        Driver.setSetting("hasCompletedOnboarding", true)
        Driver.setState(data.state)
        const window = openMain()
        compare(child(window, "meta").text, data.text)
    }

    function test_tabsFollowTheRouter() {
        Driver.setSetting("hasCompletedOnboarding", true)
        const window = openMain()
        const pills = child(window, "tabPills")
        compare(pills.options.map(o => o.label), ["Screen Time", "Breaks", "Tasks"])
        pills.activated("breaks")
        compare(AppRouter.mainTab, "breaks")
        verify(child(window, "BreakHistoryView").visible)
        tryVerify(() => !findChild(window, "ScreenTimeView"), 2000, "the screen-time page goes")
        AppRouter.mainTab = "tasks"
        compare(pills.selection, "tasks")
        verify(child(window, "TasksView").visible)
    }

    function test_gearOpensOrFocusesSettingsOnTiming() {
        Driver.setSetting("hasCompletedOnboarding", true)
        const window = openMain()
        AppRouter.settingsPane = "about"
        mouseClick(child(window, "settingsButton"))
        compare(AppRouter.settingsPane, "timing")
        compare(Driver.windowNames(), ["farlook.main", "farlook.settings"])
        tryCompare(Driver.window("farlook.settings"), "active", true)

        Driver.openWindow("farlook.main")
        tryCompare(window, "active", true)
        AppRouter.settingsPane = "appearance"
        mouseClick(child(window, "settingsButton"))
        compare(AppRouter.settingsPane, "timing")
        compare(Driver.windowNames(), ["farlook.main", "farlook.settings"])
        tryCompare(Driver.window("farlook.settings"), "active", true)
    }

    // Closing destroys the window: focusing then finds nothing, and the next
    // opening builds a fresh one.
    function test_closedWindowsAreDestroyed() {
        Driver.setSetting("hasCompletedOnboarding", true)
        openMain()
        AppRouter.mainTab = "tasks"
        Driver.closeWindow("farlook.main")
        compare(Driver.windowNames(), [])
        tryVerify(() => Driver.existingWindowNames().length === 0, 2000, "window destroyed")
        const reopened = openMain()
        verify(child(reopened, "TasksView").visible)
    }

    // Each window opens with the keyboard on its first control, so Return or Space acts
    // at once: the onboarding on its primary action, the dashboard on its tab, the
    // settings on the pane shown.
    function test_windowsOpenWithTheKeyboardOnTheirFirstControl_data() {
        return [
            { tag: "onboarding", onboarded: false, window: "farlook.main", focused: "setUpButton" },
            { tag: "dashboard", onboarded: true, window: "farlook.main",
              focused: "pill_screenTime" },
            { tag: "settings", onboarded: true, window: "farlook.settings", pane: "pausing",
              focused: "railRow-pausing" },
        ]
    }

    function test_windowsOpenWithTheKeyboardOnTheirFirstControl(data) {
        Driver.setSetting("hasCompletedOnboarding", data.onboarded)
        if (data.pane)
            AppRouter.settingsPane = data.pane
        Driver.openWindow(data.window)
        const window = Driver.window(data.window)
        window.requestActivate()
        tryVerify(() => window.active)
        const expected = child(window, data.focused)
        tryVerify(() => expected.activeFocus || findChild(expected, "railAction")?.activeFocus,
                  2000, data.focused + " has the keyboard")
    }

    function test_finishingTheOnboardingGivesTheKeyboardToTheTabs() {
        const window = openMain()
        window.requestActivate()
        tryVerify(() => window.active)
        tryVerify(() => child(window, "setUpButton").activeFocus)
        mouseClick(child(child(window, "OnboardingView"), "finishButton"))
        tryVerify(() => child(window, "pill_screenTime").activeFocus, 2000,
                  "the selected tab has the keyboard")
    }

    // Tab reads the window as a person does: the tabs, then what the tab shows
    // (in Tasks the new-task box first), then the gear in the top bar's corner;
    // Shift+Tab goes back the same way.
    function test_tabFollowsReadingOrder() {
        Driver.setSetting("hasCompletedOnboarding", true)
        AppRouter.mainTab = "tasks"
        const window = openMain()
        window.requestActivate()
        tryVerify(() => window.active)
        const pill = child(window, "pill_tasks")
        tryVerify(() => pill.activeFocus, 2000, "the Tasks tab has the keyboard")
        keyClick(Qt.Key_Tab)
        verify(child(window, "composerField").activeFocus, "Tab goes on to the new-task box")
        // With no tasks, past the box is the gear.
        keyClick(Qt.Key_Tab)
        verify(child(window, "settingsButton").activeFocus, "then the gear")
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        verify(child(window, "composerField").activeFocus, "Shift+Tab comes back")
    }
}
