import QtQuick
import QtTest
import Farlook.Kit
import Farlook.Dashboards
import HistoryTest

// The usage-detail sheet over the seeded store: apps and websites, category
// chips, and a category change redrawn without a reload.
Item {
    id: scene
    width: 760
    height: 640

    Rectangle {
        anchors.fill: parent
        color: Glass.wallpaper1
    }

    UsageDetailSheet {
        id: sheet
    }

    Component {
        id: rowView
        UsageDetailRowView {
            width: 580
            index: 0
            rowId: name
            mark: ""
            fraction: 0.5
            shareText: "12%"
            timeText: "1 h 05 m"
            categoryTitle: categoryRaw === "" ? "" : "Work"
            categorySymbol: ""
            hasOverride: false
        }
    }

    HistoryTestCase {
        name: "UsageDetailSheet"

        // A row's share, time and category sit where every other row's do,
        // however long its name: a site's, an app's.
        function test_columnsLineUpWhateverTheNames_data() {
            return [{ tag: "websites", category: "" }, { tag: "apps", category: "work" }]
        }

        function test_columnsLineUpWhateverTheNames(data) {
            const names = ["docs.io", "a".repeat(64) + ".example-domain.org",
                           "Microsoft Teams", "Conference Room Scheduler And Recorder For "
                           + "Distributed Teams With Long Names"]
            const rows = names.map(name => createTemporaryObject(rowView, scene,
                { name: name, categoryRaw: data.category }))
            verify(waitForRendering(rows[0]))
            for (const column of ["share", "time"]) {
                const places = rows.map(row => {
                    const text = child(row, column)
                    return text.mapToItem(row, 0, 0).x + text.width
                })
                verify(places.every(place => place === places[0]),
                       column + " ends at " + JSON.stringify(places))
            }
        }

        function cleanup() {
            sheet.close()
            tryCompare(sheet, "visible", false)
        }

        function openSheet(source) {
            sheet.source = source
            sheet.open()
            tryCompare(sheet, "opened", true)
            tryVerify(() => sheet.model !== null)
            const model = sheet.model
            tryCompare(model, "hasLoaded", true)
            tryVerify(() => model.placeholder === "")
            // The rows change one by one; the view takes them at its next layout.
            child(sheet.contentItem, "usageRows").forceLayout()
            // Chips made by this load sit on one another until the row lays
            // them out at the next frame; a click before that finds the top one.
            child(sheet.contentItem, "chipRow").forceLayout()
            return model
        }

        function rowNames(model) {
            const view = child(sheet.contentItem, "usageRows")
            view.forceLayout()
            const names = []
            for (let i = 0; i < view.count; ++i)
                names.push(view.itemAtIndex(i).name)
            return names
        }

        // Opens the row's category menu and clicks the named entry.
        function chooseMenuEntry(row, entryName) {
            mouseClick(child(row, "categoryMenuButton"))
            const menu = child(row, "categoryMenu")
            tryCompare(menu, "opened", true)
            const entry = child(menu.contentItem, entryName)
            verify(entry.visible)
            // On the menu's own opaque surface, not loose over the sheet.
            compare(menu.background.color.a, 1)
            const at = entry.mapToItem(menu.background, 0, 0)
            verify(entry.width > 0 && at.x >= 0 && at.y >= 0
                   && at.x + entry.width <= menu.background.width
                   && at.y + entry.height <= menu.background.height,
                   entryName + " at " + at.x + "," + at.y + " size " + entry.width + "x"
                   + entry.height + " on a menu of " + menu.background.width + "x"
                   + menu.background.height)
            entry.clicked()
            tryCompare(menu, "visible", false)
        }

        function test_apps_today_with_chips() {
            const model = openSheet("apps")
            compare(model.source, "apps")
            compare(rowNames(model), ["Code", "Firefox", "Slack", "Files", "VLC media player"])
            verify(child(sheet.contentItem, "chipRow").visible)
            compare(child(sheet.contentItem, "chip_all").count, 5)
            // The chips are checked as chosen, which is what a screen reader reads;
            // the chosen one stays checked when clicked again.
            const all = child(sheet.contentItem, "chip_all")
            const media = child(sheet.contentItem, "chip_media")
            verify(all.checked && !media.checked)
            for (let i = 0; i < 2; ++i) {
                mouseClick(media)
                compare(model.category, "media")
                verify(media.checked && !all.checked, "the chosen chip alone is checked")
            }
        }

        function test_websites_show_domains_without_chips() {
            const model = openSheet("websites")
            compare(rowNames(model), ["docs.qt.io", "github.com", "en.wikipedia.org"])
            verify(!child(sheet.contentItem, "chipRow").visible)
            compare(model.summaryLine.endsWith(" across 3 sites"), true)
        }

        function test_category_change_redraws_without_reload() {
            const model = openSheet("apps")
            const loads = signalSpy.createObject(scene, {target: model, signalName: "loadFinished"})
            const row = child(sheet.contentItem, "usageRow_vlc")
            compare(row.categoryRaw, "media")
            verify(findChild(sheet.contentItem, "chip_media"))
            verify(!findChild(sheet.contentItem, "chip_other"), "no uncategorised app today")

            chooseMenuEntry(row, "categoryEntry_other")
            // The same row redrawn: its menu face and mark, and the chips.
            compare(row.categoryRaw, "other")
            compare(child(row, "mark").text, "set by you")
            verify(!findChild(sheet.contentItem, "chip_media"), "media lost its only app")
            child(sheet.contentItem, "chip_other").clicked()
            compare(model.category, "other")
            compare(rowNames(model), ["VLC media player"])
            compare(model.summaryLine, "5 m across 1 app")

            // The filtered list made the row anew.
            chooseMenuEntry(child(sheet.contentItem, "usageRow_vlc"), "resetEntry")
            compare(model.placeholder, "No apps in this category.")
            verify(!child(sheet.contentItem, "usageRows").visible)
            compare(model.summaryLine, "0 s across 0 apps")
            verify(findChild(sheet.contentItem, "chip_media"))
            compare(loads.count, 0)
            loads.destroy()
        }

        // A week of the desktop's own apps: each named as its desktop entry
        // names it and put under a category, none left uncategorised.
        function test_desktop_week_has_names_and_categories() {
            Driver.useDesktopWeek(true)
            try {
                for (const appearance of ["light", "dark"]) {
                    Theme.appearance = appearance
                    const model = openSheet("apps")
                    const loads = signalSpy.createObject(scene, {target: model, signalName: "loadFinished"})
                    model.chooseRange("week")
                    loads.wait()
                    loads.destroy()
                    compare(rowNames(model), ["Firefox Web Browser", "LibreOffice Writer", "Black Box",
                                              "Thunderbird", "Chromium", "Files"])
                    const expected = {
                        "firefox_firefox": "browsing",
                        "libreoffice-writer": "work",
                        "com.raggesilver.BlackBox": "work",
                        "thunderbird": "communication",
                        "org.chromium.Chromium": "browsing",
                        "org.gnome.Nautilus": "utilities"
                    }
                    for (const id in expected)
                        compare(child(sheet.contentItem, "usageRow_" + id).categoryRaw, expected[id], id)
                    verify(!findChild(sheet.contentItem, "chip_other"), "nothing uncategorised")
                    waitForRendering(scene)
                    verify(Driver.screenshot(scene.Window.window, "usage-detail-desktop-week-" + appearance))
                    sheet.close()
                    tryCompare(sheet, "visible", false)
                }
            } finally {
                Driver.useDesktopWeek(false)
            }
        }

        // Rows of the sheet's list that exist as items now.
        function madeRows(view) {
            let made = 0
            for (let i = 0; i < view.contentItem.children.length; ++i) {
                if (view.contentItem.children[i].rowId !== undefined)
                    ++made
            }
            return made
        }

        // With hundreds of apps or thousands of sites, only the rows in view
        // and a screenful either side are made; scrolling makes the others
        // and lets the first ones go.
        function test_rows_made_only_in_view_data() {
            return [
                { tag: "apps", source: "apps", rows: 300 },
                { tag: "websites", source: "websites", rows: 2000 },
            ]
        }

        function test_rows_made_only_in_view(data) {
            Driver.useFullHistory(true)
            try {
                openSheet(data.source)
                const view = child(sheet.contentItem, "usageRows")
                compare(view.count, data.rows)
                const rowHeight = view.itemAtIndex(0).height
                const fit = Math.ceil((view.height + 2 * view.cacheBuffer) / rowHeight) + 1
                tryVerify(() => madeRows(view) > 0)
                verify(madeRows(view) <= fit, madeRows(view) + " rows made where " + fit + " fit")
                compare(view.itemAtIndex(data.rows - 1), null)

                view.positionViewAtEnd()
                tryVerify(() => view.itemAtIndex(data.rows - 1) !== null)
                compare(view.itemAtIndex(0), null)
                verify(madeRows(view) <= fit, madeRows(view) + " rows made where " + fit + " fit")
            } finally {
                sheet.close()
                tryCompare(sheet, "visible", false)
                Driver.useFullHistory(false)
            }
        }

        // The row whose category button holds the keyboard; -1 for none.
        function focusedRow() {
            for (let item = sheet.contentItem.Window.activeFocusItem; item; item = item.parent) {
                if (item.rowId !== undefined)
                    return item.index
            }
            return -1
        }

        function verifyRowInView(view, index) {
            const row = view.itemAtIndex(index)
            verify(row, "row " + index + " made")
            const top = row.mapToItem(view, 0, 0).y
            verify(top >= -0.5 && top + row.height <= view.height + 0.5,
                   "row " + index + " at " + top + " in a list " + view.height + " high")
        }

        // Tab reaches every row's category button in order, each brought into
        // view as the keyboard arrives, also rows not made when the sheet
        // opened; past the ends the keyboard leaves the list.
        function test_keyboard_walks_all_rows() {
            Driver.useFullHistory(true)
            try {
                openSheet("apps")
                const view = child(sheet.contentItem, "usageRows")
                const lastChip = child(sheet.contentItem, "chip_other")
                lastChip.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Tab)
                compare(focusedRow(), 0)
                for (let i = 1; i <= 20; ++i) {
                    keyClick(Qt.Key_Tab)
                    compare(focusedRow(), i)
                    verifyRowInView(view, i)
                }
                for (let i = 19; i >= 0; --i) {
                    keyClick(Qt.Key_Tab, Qt.ShiftModifier)
                    compare(focusedRow(), i)
                    verifyRowInView(view, i)
                }
                keyClick(Qt.Key_Tab, Qt.ShiftModifier)
                verify(lastChip.activeFocus, "back on the last chip")

                view.positionViewAtEnd()
                tryVerify(() => view.itemAtIndex(298) !== null)
                verify(view.itemAtIndex(298).takeKeyboard(Qt.TabFocusReason))
                keyClick(Qt.Key_Tab)
                compare(focusedRow(), 299)
                keyClick(Qt.Key_Tab)
                compare(focusedRow(), -1)
                verify(child(sheet.contentItem, "doneButton").activeFocus, "on to Done")
            } finally {
                sheet.close()
                tryCompare(sheet, "visible", false)
                Driver.useFullHistory(false)
            }
        }

        // A row's category menu opens below its button, or above it where the
        // window has no room below, and never over the button itself.
        function test_menu_leaves_its_button_in_sight_data() {
            return [
                { tag: "top row", fromBottom: false },
                { tag: "bottom row", fromBottom: true },
            ]
        }

        function test_menu_leaves_its_button_in_sight(data) {
            Driver.useFullHistory(true)
            try {
                openSheet("apps")
                const view = child(sheet.contentItem, "usageRows")
                const index = data.fromBottom ? view.indexAt(10, view.contentY + view.height - 10)
                                              : view.indexAt(10, view.contentY + 10)
                view.positionViewAtIndex(index, ListView.Contain)
                const row = view.itemAtIndex(index)
                const button = child(row, "categoryMenuButton")
                tryVerify(() => !view.moving)
                waitForRendering(view)
                // Opened as the button's click opens it: where the menu goes is
                // what is checked, and a mouse click on a loaded machine could
                // land while the list still settles under it.
                button.clicked()
                const menu = child(row, "categoryMenu")
                tryCompare(menu, "opened", true)
                const face = button.mapToItem(null, 0, 0)
                const drawn = menu.background.mapToItem(null, 0, 0)
                const below = drawn.y >= face.y + button.height
                const above = drawn.y + menu.background.height <= face.y
                verify(below !== data.fromBottom && (below || above),
                       "menu at " + drawn.y + "-" + (drawn.y + menu.background.height)
                       + ", button at " + face.y + "-" + (face.y + button.height))
                verify(drawn.y >= 0 && drawn.y + menu.background.height <= scene.height,
                       "the menu in the window")
                menu.close()
                tryCompare(menu, "visible", false)
            } finally {
                sheet.close()
                tryCompare(sheet, "visible", false)
                Driver.useFullHistory(false)
            }
        }

        // Each key that presses a button opens a row's category menu, and a
        // screen reader hears the row by all it shows.
        function test_row_keys_and_names_data() {
            return [
                { tag: "Return", key: Qt.Key_Return },
                { tag: "Space", key: Qt.Key_Space },
                { tag: "Menu", key: Qt.Key_Menu },
            ]
        }

        function test_row_keys_and_names(data) {
            openSheet("apps")
            const row = child(sheet.contentItem, "usageRow_vlc")
            compare(row.Accessible.role, Accessible.ListItem)
            compare(row.Accessible.name, "VLC media player, 3%, 5 m, Media")
            const button = child(row, "categoryMenuButton")
            button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(data.key)
            const menu = child(row, "categoryMenu")
            tryCompare(menu, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(menu, "visible", false)
            tryVerify(() => button.activeFocus, 5000, "the keyboard back on the button")
            verify(sheet.opened, "Escape closed only the menu")
        }

        // The menu's entry drawn lit: the one under the keyboard.
        function litEntry(menu) {
            for (let i = 0; i < menu.count; ++i) {
                const entry = menu.itemAt(i)
                if (entry.highlighted)
                    return entry
            }
            return null
        }

        // A category chosen by keyboard is the entry that was lit, the row
        // stays the same row, and the keyboard is back on its button with
        // the ring showing.
        function test_menu_choice_by_keyboard_keeps_the_ring() {
            openSheet("apps")
            const row = child(sheet.contentItem, "usageRow_vlc")
            const button = child(row, "categoryMenuButton")
            button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            const menu = child(row, "categoryMenu")
            tryCompare(menu, "opened", true)
            keyClick(Qt.Key_Down)
            const lit = litEntry(menu)
            verify(lit, "Down lights an entry")
            const chosen = lit.objectName.replace("categoryEntry_", "")
            verify(chosen !== row.categoryRaw, "Down moved off the first entry")
            keyClick(Qt.Key_Return)
            tryCompare(menu, "visible", false)
            tryCompare(row, "categoryRaw", chosen)
            verify(child(sheet.contentItem, "usageRow_vlc") === row, "the row was kept")
            tryVerify(() => button.activeFocus && button.visualFocus, 5000,
                      "the keyboard and its ring back on the button")
        }

        function test_screenshots() {
            for (const appearance of ["light", "dark"]) {
                Theme.appearance = appearance
                for (const source of ["apps", "websites"]) {
                    openSheet(source)
                    waitForRendering(scene)
                    verify(Driver.screenshot(scene.Window.window,
                                             "usage-detail-" + source + "-" + appearance))
                    if (source === "apps") {
                        const row = child(sheet.contentItem, "usageRow_vlc")
                        mouseClick(child(row, "categoryMenuButton"))
                        const menu = child(row, "categoryMenu")
                        tryCompare(menu, "opened", true)
                        // Every category entry carries its symbol.
                        verify(child(menu.contentItem, "categoryEntry_media").symbolName !== "")
                        waitForRendering(scene)
                        verify(Driver.screenshot(scene.Window.window,
                                                 "usage-detail-menu-" + appearance))
                        menu.close()
                        tryCompare(menu, "visible", false)
                    }
                    sheet.close()
                    tryCompare(sheet, "visible", false)
                }
            }
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
