import QtQuick
import QtTest
import ShellTest

// What the main window asks to draw as the seconds pass on the fake clock:
// one frame for each second's change, which asks for no other, and nothing at
// all while the window is minimised.
ShellTestCase {
    name: "MainWindowFrames"

    // The dashboard open and drawn, with today's screen time growing each second.
    function openDashboard() {
        Driver.setSetting("hasCompletedOnboarding", true)
        Driver.setState("working")
        Driver.creditScreenTime(true)
        Driver.openWindow("farlook.main")
        const window = Driver.window("farlook.main")
        verify(window, "main window built")
        verify(waitForRendering(window.contentItem))
        tryVerify(() => !Frames.updateRequested(window), 5000, "the window settles")
        return window
    }

    // Each second moves the countdowns, today's bar and today's screen time.
    function test_oneFrameForEachSecond() {
        const window = openDashboard()
        Frames.watch(window)
        for (let second = 1; second <= 4; ++second) {
            Driver.advance(1)
            verify(Frames.updateRequested(window), "second " + second + " shows a change")
            tryVerify(() => !Frames.updateRequested(window), 5000,
                      "second " + second + " is drawn")
        }
        compare(Frames.framesAskingAnother(), 0, "frames that asked for another while drawn")
        compare(Frames.frames(), 4)
    }

    function test_minimisedAsksForNothing() {
        const window = openDashboard()
        const shownStatus = child(window, "meta").text
        const shownRing = child(window, "ring").label
        window.showMinimized()
        tryCompare(window, "visibility", Window.Minimized)
        tryVerify(() => !Frames.updateRequested(window), 5000, "the window settles")
        for (let second = 1; second <= 3; ++second) {
            Driver.advance(1)
            verify(!Frames.updateRequested(window),
                   "second " + second + " asks the minimised window to draw")
        }
        // Shown again, it shows the time now.
        window.showNormal()
        tryVerify(() => child(window, "meta").text !== shownStatus)
        verify(child(window, "ring").label !== shownRing)
    }
}
