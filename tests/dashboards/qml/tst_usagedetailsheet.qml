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

        function test_apps_today_with_chips() {
            const model = openSheet("apps")
            compare(model.source, "apps")
            compare(rowNames(model), ["Code", "Firefox", "Files", "Thunderbird", "VLC media player"])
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
            const loads = signalSpy.createObject(sheet, {target: model, signalName: "loadFinished"})
            const row = child(sheet.contentItem, "usageRow_vlc")
            const before = row.categoryRaw
            compare(before, "media")
            verify(!findChild(sheet.contentItem, "chip_utilities"), "no utilities app yet")
            // The row's menu entry, as a click would trigger it.
            row.categoryChosen("vlc", "utilities")
            compare(row.categoryRaw, "utilities")
            compare(child(row, "mark").text, "set by you")
            const chip = child(sheet.contentItem, "chip_utilities")
            compare(chip.count, 2)
            mouseClick(chip)
            compare(model.category, "utilities")
            compare(rowNames(model), ["Files", "VLC media player"])
            compare(model.summaryLine, "20 m across 2 apps")
            compare(loads.count, 0)
            loads.destroy()
        }

        function test_screenshots() {
            for (const appearance of ["light", "dark"]) {
                Theme.appearance = appearance
                for (const source of ["apps", "websites"]) {
                    openSheet(source)
                    waitForRendering(scene)
                    verify(Driver.screenshot(scene.Window.window,
                                             "usage-detail-" + source + "-" + appearance))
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
