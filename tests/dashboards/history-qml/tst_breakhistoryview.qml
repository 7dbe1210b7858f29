import QtQuick
import QtTest
import Farlook.Kit
import Farlook.Dashboards
import HistoryTest
import LayoutCheck

// The "Breaks" tab over the seeded store: rows, badges, caption and
// footnote, a reload when a break completes, and screenshots.
Item {
    id: scene
    width: 860
    height: 560

    Rectangle {
        anchors.fill: parent
        color: Glass.wallpaper1
    }

    Loader {
        id: loader
        anchors.fill: parent
        active: false
        sourceComponent: BreakHistoryView {}
    }

    HistoryTestCase {
        name: "BreakHistoryView"

        function init() {
            loader.active = true
            tryCompare(loader.item.model, "hasLoaded", true)
        }

        function cleanup() {
            loader.active = false
        }

        function test_today_rows_badges_and_caption() {
            const view = loader.item
            const count = view.model.rows.rowCount()
            verify(count >= 5)
            compare(child(view, "caption").text, count + " rows · retention 1 year")
            compare(child(view, "emptyText").visible, false)
            compare(child(view, "footnote").text,
                    "Stored in SQLite behind a versioned schema · pruning runs at most once a day")
            // Rows are made as they scroll into view.
            const rows = findChild(view, "historyRows")
            verify(rows)
            const badges = []
            for (let i = 0; i < count; ++i) {
                rows.positionViewAtIndex(i, ListView.Contain)
                badges.push(rows.itemAtIndex(i).badgeText)
            }
            rows.positionViewAtBeginning()
            compare(badges.length, count)
            for (const label of ["Skipped", "Long break", "Paused · call", "Paused · idle"])
                verify(badges.indexOf(label) >= 0, label + " in " + badges)
            Driver.setSetting("historyRetentionDays", 30)
            compare(child(view, "caption").text, count + " rows · retention 30 days")
        }

        function test_reloads_when_a_break_completes() {
            const view = loader.item
            const before = view.model.rows.rowCount()
            const completed = Driver.breaksCompletedToday()
            Driver.completeBreak()
            compare(Driver.breaksCompletedToday(), completed + 1)
            tryVerify(() => view.model.rows.rowCount() === before + 1)
            compare(child(view, "caption").text, (before + 1) + " rows · retention 1 year")
        }

        function test_week_range_adds_yesterday() {
            const today = loader.item.model.rows.rowCount()
            mouseClick(child(loader.item, "pill_week"))
            compare(loader.item.model.range, "week")
            tryVerify(() => loader.item.model.rows.rowCount() === today + 1)
        }

        // The seeded rows in both appearances: nothing sticks out of the
        // table and no text lies over another.
        function test_layoutHolds() {
            let faults = []
            for (const appearance of ["light", "dark"]) {
                Theme.appearance = appearance
                scene.Window.window.update()
                waitForRendering(scene)
                faults = faults.concat(LayoutInspector.settledFaults(scene)
                                       .map(fault => appearance + ": " + fault))
            }
            verify(faults.length === 0, faults.join("\n"))
        }

        function test_screenshots() {
            for (const appearance of ["light", "dark"]) {
                Theme.appearance = appearance
                waitForRendering(scene)
                verify(Driver.screenshot(scene.Window.window, "break-history-" + appearance))
            }
        }
    }
}
