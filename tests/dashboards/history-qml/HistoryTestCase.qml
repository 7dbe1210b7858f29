import QtQuick
import QtTest
import Farlook.Kit
import HistoryTest

// Base of the history views' test cases: any warning fails the running test
// function; settings and appearance start from their defaults.
TestCase {
    when: windowShown

    function init() {
        failOnWarning(/.*/)
        Driver.resetSettings()
        Theme.appearance = "light"
    }

    function cleanup() {
        Driver.resetSettings()
        Theme.appearance = "light"
    }

    // The first item named `name` inside `root`, failing when there is none.
    function child(root, name) {
        const found = findChild(root, name)
        verify(found, "no item named " + name)
        return found
    }
}
