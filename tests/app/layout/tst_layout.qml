import QtQuick
import QtTest
import Farlook.Kit
import Farlook.Shell
import ShellTest
import "../qml"

// Every view the two windows show, at the window's minimum and default sizes
// and in both appearances: texts and controls stay inside the window and their
// cards, scroll where they do not fit, never lie over one another, and no
// text is cut short while its row has room for it, and no wrapping text
// leaves a word alone on its last line. The task list is shown empty and over
// a full history, with the longest names and with ordinary ones.
// Pictures at both sizes (the default one named "-default"), and scrolled to
// the end where the view scrolls, go to FARLOOK_SCREENSHOT_DIR.
ShellTestCase {
    name: "Layout"

    function cleanup() {
        Theme.appearance = "system"
        Driver.reset()
    }

    function test_layoutHolds_data() {
        const rows = [
            { tag: "onboarding-welcome", window: "farlook.main", onboarding: "welcome" },
            { tag: "onboarding-cadence", window: "farlook.main", onboarding: "cadence" },
        ]
        for (const tab of ["screenTime", "breaks", "tasks"]) {
            rows.push({ tag: "main-" + tab, window: "farlook.main", tab: tab })
            // Names show in the task list; the usage sheet holds the apps' and
            // sites' names, and the sheets' check opens it over the same history.
            for (const names of tab === "tasks" ? ["longest", "ordinary"] : [])
                rows.push({ tag: "main-" + tab + "-" + names, window: "farlook.main", tab: tab,
                            names: names })
        }
        // With the line about writes waiting for the history above the content.
        for (const tab of ["screenTime", "breaks"])
            rows.push({ tag: "main-" + tab + "-waiting", window: "farlook.main", tab: tab,
                        waiting: true })
        // Paused while away: the hero says so and offers to resume.
        rows.push({ tag: "main-screenTime-away", window: "farlook.main", tab: "screenTime",
                    state: "paused:userIdle" })
        for (const pane of ["timing", "enforcement", "smartPause", "pausing", "websiteStats",
                            "notifications", "appearance", "about"])
            rows.push({ tag: "settings-" + pane, window: "farlook.settings", pane: pane })
        return rows
    }

    function show(data) {
        if (data.pane) {
            AppRouter.settingsPane = data.pane
        } else if (data.tab) {
            if (data.names)
                Driver.useHistory(data.names)
            Driver.setSetting("hasCompletedOnboarding", true)
            Driver.setState(data.state ?? "working")
            AppRouter.mainTab = data.tab
            if (data.waiting)
                Driver.showSaveBacklog(1200, 312)
        }
        Driver.openWindow(data.window)
        const window = Driver.window(data.window)
        verify(window, data.window + " built")
        verify(waitForRendering(window.contentItem))
        // The history's rows arrive from the store a little later.
        if (data.names)
            tryVerify(() => child(window, "taskRows").count > 0, 5000, "the history's tasks")
        if (data.onboarding === "cadence") {
            mouseClick(child(window, "setUpButton"))
            verify(child(window, "CadencePage"))
        }
        return window
    }

    function test_layoutHolds(data) {
        let faults = []
        for (const mode of ["light", "dark"]) {
            Theme.appearance = mode
            const window = show(data)
            const sizes = [
                { name: "default", width: window.width, height: window.height },
                { name: "minimum", width: window.minimumWidth, height: window.minimumHeight },
            ]
            for (const size of sizes) {
                window.width = size.width
                window.height = size.height
                tryCompare(window.contentItem, "width", size.width)
                tryCompare(window.contentItem, "height", size.height)
                faults = faults.concat(layoutFaults(window, size.name + " " + mode))
                verify(Driver.screenshot(window, data.tag + "-" + mode
                                         + (size.name === "default" ? "-default" : "")))
            }
            // What lies below the fold holds too.
            if (Driver.scrollToEnd(window)) {
                faults = faults.concat(layoutFaults(window, "minimum scrolled " + mode))
                verify(Driver.screenshot(window, data.tag + "-" + mode + "-end"))
            }
            Driver.closeWindow(data.window)
            Driver.reset()
        }
        verify(faults.length === 0, faults.join("\n"))
    }
}
