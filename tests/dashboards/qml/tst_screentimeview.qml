import QtQuick
import QtTest
import Farlook.Kit
import Farlook.Dashboards
import DashboardTest
import LayoutCheck

// The screen-time page over the seeded week: it loads, follows the engine each
// second, takes over the popover's usage-detail request, and is photographed in
// working, break and paused states, light and dark.
TestCase {
    id: testCase
    name: "ScreenTimeView"
    when: windowShown

    Window {
        id: window
        width: 1040
        height: 720
        visible: true
        color: Glass.wallpaper2
        Backdrop { anchors.fill: parent; variant: Backdrop.Frosted }
        // Built afresh for each test, as the main window builds the tab.
        Loader {
            id: pageLoader
            anchors.fill: parent
            active: false
            sourceComponent: ScreenTimeView {}
        }
    }

    function init() {
        failOnWarning(/.*/)
        Driver.reset()
        Theme.appearance = "light"
    }

    function cleanup() {
        pageLoader.active = false
        Driver.reset()
        Theme.appearance = "system"
    }

    function makePage() {
        pageLoader.active = true
        const page = pageLoader.item as ScreenTimeView
        verify(page)
        tryVerify(() => page.model.hasLoaded, 5000, "the page loads from the store")
        return page
    }

    function child(root, name) {
        const found = findChild(root, name)
        verify(found, "no item named " + name)
        return found
    }

    function test_loadsTheSeededWeek() {
        const page = makePage()
        verify(!child(page, "storeBanner").visible, "the store is open")
        const bars = page.model.week.bars
        compare(bars.length, 7)
        verify(bars.every(bar => bar.barHeight > 0), "every seeded day has a bar")
        compare(bars[6].weekdayLabel, "Today")
        compare(child(page, "usageTitle").text, "By App")
        compare(page.model.usage.rows.rowCount(), 4)
        verify(child(page, "score").text !== "\u2014", "the week has a score")
    }

    function test_followsTheEngine() {
        const page = makePage()
        Driver.setState("working")
        const ring = child(page, "ring")
        const before = ring.label
        Driver.advance(1)
        verify(ring.label !== before, "the countdown moves each second")
        compare(child(page, "primaryAction").text, "Break Now")

        child(page, "primaryAction").clicked()
        compare(Driver.stateName(), "onBreak")
        compare(child(page, "primaryAction").text, "End Break")
        compare(child(page, "ringCaption").text, "of this break")
        verify(!child(page, "postponeAction").enabled, "no postponing during a break")

        child(page, "pauseAction").clicked()
        compare(Driver.stateName(), "paused")
        compare(child(page, "pauseAction").text, "Resume")
        compare(child(page, "headline").text, "Paused by you. Resume when ready.")
    }

    function test_takesTheUsageDetailRequest_data() {
        return [
            { tag: "pending before the page", before: true },
            { tag: "arriving while it shows", before: false },
        ]
    }

    function test_takesTheUsageDetailRequest(data) {
        if (data.before)
            Driver.requestUsageDetail("websites")
        const page = makePage()
        if (!data.before)
            Driver.requestUsageDetail("websites")
        compare(Driver.pendingUsageDetail(), "", "the request is consumed")
        verify(page.model.showingDetail)
        compare(page.model.detailSource, "websites")
        compare(page.model.usage.source, "apps", "the pills stay as they were")
        const sheet = openedSheet(page, "websites")

        // A request for the other source while the sheet shows switches its list.
        Driver.requestUsageDetail("apps")
        compare(Driver.pendingUsageDetail(), "")
        tryCompare(sheet.model, "source", "apps")
        verify(sheet.opened)
        closeWithDone(page, sheet)
    }

    // The sheet of the page, once it has opened on `source` and loaded.
    function openedSheet(page, source) {
        const sheet = child(page, "usageDetailSheet")
        tryCompare(sheet, "opened", true)
        tryVerify(() => sheet.model !== null, 5000, "the sheet's content is made")
        compare(sheet.model.source, source)
        tryCompare(sheet.model, "hasLoaded", true)
        return sheet
    }

    // "Done" closes the sheet and the page knows it is gone, so the next
    // request opens it again.
    function closeWithDone(page, sheet) {
        mouseClick(child(sheet.contentItem, "doneButton"))
        tryCompare(sheet, "visible", false)
        verify(!page.model.showingDetail)
    }

    function test_seeAllOpensTheSheetOnTheChosenSource_data() {
        return [
            { tag: "apps", pill: "apps" },
            { tag: "sites", pill: "websites" },
        ]
    }

    function test_seeAllOpensTheSheetOnTheChosenSource(data) {
        const page = makePage()
        child(page, "sourcePills").activated(data.pill)
        mouseClick(child(page, "seeAll"))
        const sheet = openedSheet(page, data.pill)
        compare(page.model.detailSource, data.pill)
        verify(sheet.model.rows.rowCount() > 0, "the seeded day has rows")
        waitForRendering(page)
        verify(Driver.screenshot(window, "screentime-usage-detail-" + data.tag))
        closeWithDone(page, sheet)

        mouseClick(child(page, "seeAll"))
        openedSheet(page, data.pill)
    }

    // From the keyboard: Return on "See All" opens the sheet, Space on a row's
    // category button its menu; Escape closes the menu, then the sheet, and
    // each time the keyboard is back on the control that opened it.
    function test_escapeGivesTheKeyboardBack() {
        window.requestActivate()
        tryCompare(window, "active", true)
        const page = makePage()
        const seeAll = child(page, "seeAllAction")
        seeAll.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        const sheet = openedSheet(page, "apps")
        verify(!seeAll.activeFocus, "the sheet holds the keyboard")

        const rows = child(sheet.contentItem, "usageRows")
        tryVerify(() => rows.count > 0 && rows.itemAtIndex(0) !== null)
        const button = child(rows.itemAtIndex(0), "categoryMenuButton")
        button.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        const menu = child(rows.itemAtIndex(0), "categoryMenu")
        tryCompare(menu, "opened", true)
        verify(!button.activeFocus, "the menu holds the keyboard")
        keyClick(Qt.Key_Escape)
        tryCompare(menu, "visible", false)
        verify(sheet.visible, "Escape closes only the menu")
        tryVerify(() => button.activeFocus, 5000, "the keyboard back on the category button")

        keyClick(Qt.Key_Escape)
        tryCompare(sheet, "visible", false)
        verify(!page.model.showingDetail)
        tryVerify(() => seeAll.activeFocus, 5000, "the keyboard back on See All")
    }

    function test_screenshots_data() {
        const rows = []
        for (const appearance of ["light", "dark"]) {
            for (const state of ["working", "onBreak", "paused"])
                rows.push({ tag: state + "-" + appearance, state: state, appearance: appearance })
        }
        return rows
    }

    function test_screenshots(data) {
        Theme.appearance = data.appearance
        Driver.setState("working")
        Driver.advance(7 * 60 + 12)
        if (data.state !== "working") {
            Driver.setState(data.state)
            Driver.advance(6)
        }
        const page = makePage()
        waitForRendering(page)
        verify(Driver.screenshot(window, "screentime-" + data.tag))
    }

    // A target below today's time at the main window's minimum and default
    // widths: the line's "target" label stays readable, clear of every
    // column's bar and time label, and inside its card.
    function test_targetLabelStaysClearOfTheBars_data() {
        return [
            { tag: "minimum-light", width: 900, appearance: "light" },
            { tag: "minimum-dark", width: 900, appearance: "dark" },
            { tag: "default-light", width: 1040, appearance: "light" },
        ]
    }

    function test_targetLabelStaysClearOfTheBars(data) {
        window.width = data.width
        tryCompare(window.contentItem, "width", data.width)
        Theme.appearance = data.appearance
        Driver.setScreenTimeTarget(5400)
        const page = makePage()
        const week = page.model.week
        verify(week.showsTargetLine)
        const bars = week.bars
        verify(bars[6].barHeight > week.targetLineHeight + 25, "today's bar rises past the label")

        const label = child(page, "targetLabel")
        verify(label.visible && label.text === "target")
        const labelBox = label.mapToItem(page, 0, 0, label.width, label.height)
        const overlaps = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width
                                   && a.y < b.y + b.height && b.y < a.y + a.height
        const row = child(page, "bars")
        const columns = []
        for (let i = 0; i < row.children.length; ++i) {
            if (row.children[i].objectName === "dayColumn")
                columns.push(row.children[i])
        }
        compare(columns.length, 7)
        for (const column of columns) {
            for (const name of ["bar", "timeLabel"]) {
                const item = child(column, name)
                verify(!overlaps(labelBox, item.mapToItem(page, 0, 0, item.width, item.height)),
                       name + " of " + column.Accessible.name + " covers the target label")
            }
        }
        const card = child(page, "weekCard")
        const inCard = label.mapToItem(card, 0, 0, label.width, label.height)
        verify(inCard.x >= 0 && inCard.x + inCard.width <= card.width, "the label is inside its card")
        waitForRendering(page)
        verify(Driver.screenshot(window, "weekchart-target-" + data.tag))
        window.width = 1040
    }

    // The page as the main window shows it below its 51-point top bar, at the
    // window's default and minimum sizes, in each state and appearance:
    // nothing sticks out of its card and no text lies over another.
    function test_layoutHolds_data() {
        const rows = []
        for (const size of [{ name: "default", width: 1040, height: 609 },
                            { name: "minimum", width: 900, height: 509 }]) {
            for (const state of ["working", "onBreak", "paused"])
                rows.push({ tag: state + "-" + size.name, state: state, size: size })
        }
        return rows
    }

    function test_layoutHolds(data) {
        window.width = data.size.width
        window.height = data.size.height
        tryCompare(window.contentItem, "width", data.size.width)
        Driver.setState("working")
        Driver.advance(7 * 60 + 12)
        if (data.state !== "working")
            Driver.setState(data.state)
        const page = makePage()
        let faults = []
        for (const appearance of ["light", "dark"]) {
            Theme.appearance = appearance
            window.update()
            waitForRendering(page)
            faults = faults.concat(LayoutInspector.settledFaults(window.contentItem)
                                   .map(fault => appearance + ": " + fault))
            verify(Driver.screenshot(window, "screentime-" + data.tag + "-" + appearance))
        }
        window.width = 1040
        window.height = 720
        verify(faults.length === 0, faults.join("\n"))
    }
}
