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

    HistoryTestCase {
        name: "UsageDetailSheet"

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
            return model
        }

        function rowNames(model) {
            const view = child(sheet.contentItem, "usageRows")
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
