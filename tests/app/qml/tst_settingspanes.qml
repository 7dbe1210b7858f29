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

    function cleanup() {
        Theme.appearance = "system"
        Driver.reset()
    }

    function test_screenshots_data() {
        return [
            { tag: "timing" }, { tag: "enforcement" }, { tag: "pausing" },
            { tag: "appearance" }, { tag: "about" }, { tag: "smartPause" },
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
