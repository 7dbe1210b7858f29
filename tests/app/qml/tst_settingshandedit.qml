import QtQuick
import QtTest
import Farlook.Shell
import ShellTest

// settings.json edited by hand while the settings window is open: once the
// app reads the file again (it does after each of its own writes), the open
// pane shows what is now in force, a value that is no number shows the
// sane fallback, one out of bounds shows as invalid, and nothing else in the
// file is lost.
ShellTestCase {
    name: "SettingsHandEdit"

    function openSettings(pane) {
        AppRouter.settingsPane = pane
        Driver.openWindow("farlook.settings")
        const window = Driver.window("farlook.settings")
        verify(window, "settings window built")
        verify(waitForRendering(window.contentItem))
        return window
    }

    function test_openPaneFollowsAHandEdit_data() {
        return [
            { tag: "a new length", pane: "timing", key: "workIntervalSeconds", stored: 1500,
              control: "workIntervalStepper", property: "value", before: "20 min", shown: "25 min" },
            { tag: "a length that is not a number", pane: "timing", key: "breakDurationSeconds",
              stored: "soon", written: 30,
              control: "breakDurationStepper", property: "value", before: "30 s", shown: "20 s" },
            // Shown as stored; its stepper only brings it back.
            { tag: "a count beyond its bound", pane: "timing", key: "longBreakEvery", stored: 40,
              control: "longBreakEveryStepper", property: "value", before: "4 cycles",
              shown: "40 cycles", also: { canIncrement: false, canDecrement: true } },
            { tag: "a key removed", pane: "timing", key: "workIntervalSeconds", stored: null,
              written: 600, control: "workIntervalStepper", property: "value", before: "10 min",
              shown: "20 min" },
            { tag: "a switch turned on as text", pane: "enforcement", key: "lockOnBreakStart",
              stored: "yes", control: "lockOnBreakStartToggle", property: "isOn", before: false,
              shown: true },
            { tag: "a pill's choice", pane: "enforcement", key: "snoozeDurationSeconds",
              stored: 180, written: 60, control: "snoozePills", property: "selection",
              before: 60, shown: 180 },
        ]
    }

    function test_openPaneFollowsAHandEdit(data) {
        // What the app wrote before the edit, to this key and to another.
        if (data.written !== undefined)
            Driver.setSetting(data.key, data.written)
        Driver.setSetting("appearance", "dark")
        const window = openSettings(data.pane)
        const control = child(window, data.control)
        compare(control[data.property], data.before)

        const edit = { "personalNote": "kept" }
        edit[data.key] = data.stored
        verify(Driver.editSettingsFile(edit))
        Driver.syncSettings()

        compare(control[data.property], data.shown)
        for (const name in data.also ?? {})
            compare(control[name], data.also[name], name)
        // The file keeps what the person wrote, and everything else.
        compare(Driver.setting(data.key), data.stored === null ? undefined : data.stored)
        compare(Driver.setting("personalNote"), "kept")
        compare(Driver.setting("appearance"), "dark")
        // Reopened, the pane shows the same.
        Driver.closeWindow("farlook.settings")
        compare(child(openSettings(data.pane), data.control)[data.property], data.shown)
    }

    function cleanup() {
        verify(Driver.editSettingsFile({ "personalNote": null }))
        Driver.syncSettings()
        Driver.reset()
    }
}
