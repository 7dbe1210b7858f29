import QtQuick
import QtTest
import ShellTest

// Base of the shell's test cases: any warning fails the running test
// function, and each function starts from a fresh run (no windows, idle
// engine, empty settings).
TestCase {
    when: windowShown

    function init() {
        // The offscreen platform cannot raise windows and says so; anything
        // else fails.
        failOnWarning(/^(?!This plugin does not support raise\(\)$)/)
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
}
