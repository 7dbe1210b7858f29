import QtQuick
import QtTest
import ShellTest
import LayoutCheck

// Base of the shell's test cases: any warning fails the running test
// function, and each function starts from a fresh run (no windows, idle
// engine, empty settings).
TestCase {
    when: windowShown

    function init() {
        // The offscreen platform cannot raise windows, nor pass a widget
        // dialog's size hints on, and says so; anything else fails.
        failOnWarning(/^(?!This plugin does not support (raise|propagateSizeHints)\(\)$)/)
        Driver.reset()
    }

    function cleanup() {
        Driver.reset()
    }

    // The first item named `name` inside `root`, failing when there is none.
    function child(root, name) {
        const found = findChild(root.contentItem ?? root, name)
        verify(found, "no item named " + name)
        return found
    }

    // Lets the window draw a frame, which is when its layouts take their new
    // sizes (rows built or resized since the last one).
    function settle(window) {
        window.update()
        verify(waitForRendering(window.contentItem))
    }

    // What breaks the window's layout as shown now, each fault labelled: a text
    // or control sticking out of the window or of its card, or lying over
    // another.
    function layoutFaults(window, label) {
        settle(window)
        return LayoutInspector.settledFaults(window.contentItem).map(fault => label + ": " + fault)
    }

    function verifyLayout(window, label) {
        const faults = layoutFaults(window, label)
        verify(faults.length === 0, faults.join("\n"))
    }
}
