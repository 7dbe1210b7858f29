import QtQuick
import QtTest
import Farlook.Kit

// Base of the kit's test cases: any warning fails the running test function, and each
// function starts in the light appearance. Components are made inside test functions
// so that warnings from creating them are caught too.
TestCase {
    when: windowShown
    width: 640
    height: 480
    visible: true

    function init() {
        failOnWarning(/.?/)
        Theme.appearance = "light"
    }

    // Creates `component` in each appearance and calls check(item, appearance).
    function inBothAppearances(component, properties, check) {
        for (const appearance of ["light", "dark"]) {
            Theme.appearance = appearance
            const item = createTemporaryObject(component, this, properties)
            verify(item, "created in " + appearance)
            check(item, appearance)
        }
    }
}
