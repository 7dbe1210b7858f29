import QtQuick
import QtTest
import Farlook.Kit

KitTestCase {
    name: "Controls"

    Component {
        id: stepper
        StepperControl { value: "20 min" }
    }
    Component {
        id: toggle
        GlassToggle {}
    }
    Component {
        id: pills
        SegmentedPills {
            options: [{ value: "apps", label: "Apps" }, { value: "sites", label: "Websites" },
                      { value: 3, label: "Three" }]
            selection: "apps"
        }
    }
    Component {
        id: signalSpy
        SignalSpy {}
    }

    function spyOn(target, signalName) {
        return createTemporaryObject(signalSpy, this, { target: target, signalName: signalName })
    }

    function colourOf(c) {
        return Qt.rgba(c.r, c.g, c.b, c.a).toString()
    }

    // --- StepperControl ------------------------------------------------------------

    function test_stepperButtons_data() {
        return [
            { tag: "both allowed", canDecrement: true, canIncrement: true, minus: 1, plus: 1 },
            { tag: "at the lower bound", canDecrement: false, canIncrement: true, minus: 0, plus: 1 },
            { tag: "at the upper bound", canDecrement: true, canIncrement: false, minus: 1, plus: 0 },
        ]
    }

    function test_stepperButtons(data) {
        const item = createTemporaryObject(stepper, this, { canDecrement: data.canDecrement,
                                                            canIncrement: data.canIncrement })
        const decrements = spyOn(item, "decrement")
        const increments = spyOn(item, "increment")
        const minus = findChild(item, "minus")
        const plus = findChild(item, "plus")
        mouseClick(minus)
        mouseClick(plus)
        compare(decrements.count, data.minus)
        compare(increments.count, data.plus)
        // The value is the caller's: clicks never change it.
        compare(item.value, "20 min")
        compare(colourOf(minus.contentItem.color),
                colourOf(data.canDecrement ? Glass.ink : Glass.faint))
        compare(colourOf(plus.contentItem.color),
                colourOf(data.canIncrement ? Glass.ink : Glass.faint))
        // The plus button keeps its glass tile whatever its state; minus never has one.
        compare(colourOf(plus.background.color), colourOf(Glass.glass))
        compare(plus.background.color.a > 0, true)
        compare(minus.background.color.a, 0)
        compare(minus.width, 26)
        compare(minus.height, 24)
        compare(minus.contentItem.text, "\u2212")
    }

    function test_stepperInvalidState_data() {
        return [
            { tag: "valid", invalid: false },
            { tag: "invalid", invalid: true },
        ]
    }

    function test_stepperInvalidState(data) {
        inBothAppearances(stepper, { isInvalid: data.invalid }, function (item) {
            const well = findChild(item, "well")
            const value = findChild(item, "value")
            const amber = Glass.amber
            if (data.invalid) {
                compare(colourOf(value.color), colourOf(amber))
                compare(colourOf(well.color), colourOf(Qt.rgba(amber.r, amber.g, amber.b, 0.14)))
                compare(colourOf(well.border.color),
                        colourOf(Qt.rgba(amber.r, amber.g, amber.b, 0.4)))
            } else {
                compare(colourOf(value.color), colourOf(Glass.ink))
                compare(colourOf(well.color), colourOf(Glass.sunk))
                compare(well.border.color.a, 0)
            }
        })
    }

    function test_stepperValueWidth() {
        const narrow = createTemporaryObject(stepper, this, { value: "5" })
        compare(findChild(narrow, "value").width, 62)
        // 26 + 2 + 62 + 2 + 26 and 3 pt of padding on each side.
        compare(narrow.implicitWidth, 124)
        const wide = createTemporaryObject(stepper, this,
                                           { value: "1 h 45 min, more than fits" })
        verify(findChild(wide, "value").width > 62)
        verify(wide.implicitWidth > 124)
    }

    // --- GlassToggle ---------------------------------------------------------------

    Component {
        id: boundToggle
        Item {
            property bool setting: false
            property alias toggle: inner
            GlassToggle {
                id: inner
                isOn: parent.setting
                onToggled: on => parent.setting = on
            }
        }
    }

    function test_toggleAsksAndLeavesValueToCaller() {
        const item = createTemporaryObject(toggle, this, { isOn: false })
        const spy = spyOn(item, "toggled")
        mouseClick(item)
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], true)
        // The toggle never writes isOn itself.
        compare(item.isOn, false)
        compare(item.width, 42)
        compare(item.height, 25)
    }

    function test_toggleKnobFollowsCallerBinding() {
        const holder = createTemporaryObject(boundToggle, this)
        const knob = findChild(holder.toggle, "knob")
        compare(knob.x, 2.5)
        compare(knob.width, 20)
        mouseClick(holder.toggle)
        compare(holder.setting, true)
        // The caller's binding is still intact and the knob slides to the trailing end.
        compare(holder.toggle.isOn, true)
        tryCompare(knob, "x", 42 - 2.5 - 20)
        holder.setting = false
        tryCompare(knob, "x", 2.5)
    }

    // --- SegmentedPills ------------------------------------------------------------

    function test_pillsAskForClickedValue_data() {
        return [
            { tag: "another pill", click: "pill_sites", value: "sites" },
            { tag: "the selected pill again", click: "pill_apps", value: "apps" },
            { tag: "a number value", click: "pill_3", value: 3 },
        ]
    }

    function test_pillsAskForClickedValue(data) {
        const item = createTemporaryObject(pills, this)
        const spy = spyOn(item, "activated")
        mouseClick(findChild(item, data.click))
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], data.value)
        compare(item.selection, "apps")
    }

    function test_pillColours_data() {
        return [
            { tag: "accent selection", accent: true, selection: "apps" },
            { tag: "glass selection", accent: false, selection: "apps" },
            { tag: "selection matches none", accent: true, selection: "other" },
        ]
    }

    function test_pillColours(data) {
        inBothAppearances(pills, { accentSelection: data.accent, selection: data.selection },
                          function (item) {
            for (const value of ["apps", "sites", 3]) {
                const pill = findChild(item, "pill_" + value)
                const selected = value === data.selection
                compare(pill.selected, selected)
                const label = pill.contentItem
                const fill = pill.background
                if (!selected) {
                    compare(colourOf(label.color), colourOf(Glass.slate))
                    compare(fill.color.a, 0)
                    compare(label.font.weight, Font.Normal)
                } else {
                    compare(colourOf(label.color),
                            colourOf(data.accent ? Glass.onAccent : Glass.ink))
                    compare(colourOf(fill.color), colourOf(data.accent ? Glass.accent : Glass.glass))
                    compare(label.font.weight, Font.DemiBold)
                }
            }
        })
    }
}
