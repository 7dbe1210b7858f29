import QtQuick
import QtTest
import Farlook.App
import Farlook.Kit
import ShellTest

// The break overlay from the keyboard: it names the time left, Tab reaches
// each way out by its spoken name, and Space, Return or Enter on it acts on
// the real engine behind it. The warning card as drawn.
ShellTestCase {
    id: testCase
    name: "BreakOverlay"

    Window {
        id: window
        width: 1040
        height: 660
        Loader {
            id: overlayLoader
            anchors.fill: parent
            focus: true
            active: false
            sourceComponent: BreakOverlay { model: Driver.makeBreakOverlayModel() }
        }
    }

    Window {
        id: warningWindow
        width: 420
        height: 240
        Loader {
            id: warningLoader
            active: false
            sourceComponent: PreBreakWarning { model: Driver.makePreBreakWarningModel() }
        }
    }

    function cleanup() {
        overlayLoader.active = false
        window.close()
        warningLoader.active = false
        warningWindow.close()
        Theme.appearance = "system"
        Driver.reset()
    }

    // The warning card's texts hold in both appearances, no word left alone.
    function test_warningCardLayout() {
        Driver.setState("preBreakWarning")
        warningLoader.active = true
        warningWindow.show()
        for (const mode of ["light", "dark"]) {
            Theme.appearance = mode
            verifyLayout(warningWindow, mode)
            verify(Driver.screenshot(warningWindow, "warning-card-" + mode))
        }
    }

    function showOverlay() {
        overlayLoader.active = true
        window.show()
        window.requestActivate()
        tryCompare(window, "active", true)
        verify(waitForRendering(window.contentItem))
        return overlayLoader.item
    }

    // Presses Tab until the control named `name` has the keyboard.
    function tabTo(name) {
        for (let i = 0; i < 12; ++i) {
            const focused = window.activeFocusItem
            // A button without its own spoken name is read by its text.
            if (focused && (focused.Accessible.name || focused.text) === name)
                return focused
            keyClick(Qt.Key_Tab)
        }
        fail("Tab never reached " + name)
    }

    // Ending early is offered in the last quarter of a break of a minute or more.
    function test_waysOutByKeyboard_data() {
        return [
            { tag: "snooze with Space", button: "Snooze 1 minute", key: Qt.Key_Space,
              breakSeconds: 20, into: 0, spoken: "20 seconds left in the break",
              skipped: 0, nextBreakIn: 60 },
            { tag: "end early with Return", button: "End Break", key: Qt.Key_Return,
              breakSeconds: 120, into: 95, spoken: "25 seconds left in the break",
              skipped: 0, nextBreakIn: 20 * 60 },
            { tag: "skip with Enter", button: "Skip This Break", key: Qt.Key_Enter,
              breakSeconds: 20, into: 0, spoken: "20 seconds left in the break",
              skipped: 1, nextBreakIn: 20 * 60 },
        ]
    }

    function test_waysOutByKeyboard(data) {
        Driver.setSetting("enforcementLevel", "casual")
        Driver.setSetting("breakDurationSeconds", data.breakSeconds)
        Driver.setState("onBreak")
        Driver.advance(data.into)
        const overlay = showOverlay()
        const ring = findChild(overlay, "countdownRing")
        verify(ring, "the countdown ring")
        compare(ring.Accessible.name, data.spoken)

        const button = tabTo(data.button)
        verify(button.visualFocus, "the focus ring shows")
        keyClick(data.key)
        compare(Driver.stateName(), "working")
        compare(Driver.breaksSkippedToday(), data.skipped)
        compare(Math.round(Driver.timeUntilNextBreak()), data.nextBreakIn)
    }
}
