import QtQuick
import QtTest
import Farlook.Kit

// The kit's controls without a mouse: Tab reaches them in reading order, Space and Enter
// act, the arrows move through pills and card groups, the focus ring shows for the
// keyboard only, and each control carries its accessible name and state.
KitTestCase {
    name: "Keys"

    Component {
        id: form
        Column {
            property alias toggle: toggle
            property alias pills: pills
            property alias stepper: stepper
            property alias primary: primary
            property alias secondary: secondary
            spacing: 8
            GlassToggle { id: toggle; accessibleName: "Allow skipping" }
            SegmentedPills {
                id: pills
                accessibleName: "Mode"
                options: [{ value: "a", label: "Apps" }, { value: "b", label: "Sites" },
                          { value: "c", label: "Both" }]
                selection: "b"
            }
            StepperControl { id: stepper; value: "20 min"; accessibleName: "Work interval" }
            PrimaryActionStyle { id: primary; text: "Start" }
            SecondaryActionStyle { id: secondary; text: "Back" }
        }
    }
    Component {
        id: cards
        Row {
            property int chosen: -1
            property alias group: group
            spacing: 10
            Row {
                id: group
                spacing: 10
                Repeater {
                    model: 3
                    Rectangle {
                        id: card
                        required property int index
                        objectName: "card" + index
                        width: 60
                        height: 40
                        ActionArea {
                            objectName: "area" + card.index
                            name: "Card " + card.index
                            role: Accessible.RadioButton
                            chosen: card.parent.parent.chosen === card.index
                            selectsOnArrow: true
                            onActivated: card.parent.parent.chosen = card.index
                        }
                    }
                }
            }
            PrimaryActionStyle { objectName: "after"; text: "After" }
        }
    }
    Component {
        id: signalSpy
        SignalSpy {}
    }

    function spyOn(target, signalName) {
        return createTemporaryObject(signalSpy, this, { target: target, signalName: signalName })
    }

    function pill(pills, value) {
        return findChild(pills, "pill_" + value)
    }

    function test_tabOrderIsReadingOrder() {
        const item = createTemporaryObject(form, this)
        item.toggle.forceActiveFocus(Qt.TabFocusReason)
        const expected = [pill(item.pills, "a"), pill(item.pills, "b"), pill(item.pills, "c"),
                          findChild(item.stepper, "minus"), findChild(item.stepper, "plus"),
                          item.primary, item.secondary]
        for (const next of expected) {
            keyClick(Qt.Key_Tab)
            verify(next.activeFocus, "Tab reaches " + next.objectName + next.text)
        }
        for (const back of expected.slice(0, -1).reverse()) {
            keyClick(Qt.Key_Backtab)
            verify(back.activeFocus, "Shift+Tab reaches " + back.objectName + back.text)
        }
        keyClick(Qt.Key_Backtab)
        verify(item.toggle.activeFocus)
    }

    function test_activationKeys_data() {
        const rows = []
        for (const key of [Qt.Key_Space, Qt.Key_Return, Qt.Key_Enter]) {
            const keyName = key === Qt.Key_Space ? "space" : key === Qt.Key_Return ? "return" : "enter"
            rows.push({ tag: "toggle " + keyName, key: key, target: "toggle", signal: "toggled",
                        argument: true })
            rows.push({ tag: "pill " + keyName, key: key, target: "pill", signal: "activated",
                        argument: "c" })
            rows.push({ tag: "stepper plus " + keyName, key: key, target: "plus",
                        signal: "increment" })
            rows.push({ tag: "stepper minus " + keyName, key: key, target: "minus",
                        signal: "decrement" })
            rows.push({ tag: "primary " + keyName, key: key, target: "primary", signal: "clicked" })
            rows.push({ tag: "secondary " + keyName, key: key, target: "secondary",
                        signal: "clicked" })
        }
        return rows
    }

    function test_activationKeys(data) {
        const item = createTemporaryObject(form, this)
        const focusTarget = {
            toggle: item.toggle, pill: pill(item.pills, "c"),
            plus: findChild(item.stepper, "plus"), minus: findChild(item.stepper, "minus"),
            primary: item.primary, secondary: item.secondary
        }[data.target]
        const emitter = { toggle: item.toggle, pill: item.pills, plus: item.stepper,
                          minus: item.stepper }[data.target] ?? focusTarget
        const spy = spyOn(emitter, data.signal)
        focusTarget.forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        compare(spy.count, 1)
        if (data.argument !== undefined)
            compare(spy.signalArguments[0][0], data.argument)
    }

    function test_pillArrowsMoveAndAsk_data() {
        return [
            { tag: "right from the middle", from: "b", key: Qt.Key_Right, to: "c", asked: ["c"] },
            { tag: "left from the middle", from: "b", key: Qt.Key_Left, to: "a", asked: ["a"] },
            { tag: "right at the end stays", from: "c", key: Qt.Key_Right, to: "c", asked: [] },
            { tag: "left at the start stays", from: "a", key: Qt.Key_Left, to: "a", asked: [] },
        ]
    }

    function test_pillArrowsMoveAndAsk(data) {
        const item = createTemporaryObject(form, this)
        const spy = spyOn(item.pills, "activated")
        pill(item.pills, data.from).forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        verify(pill(item.pills, data.to).activeFocus)
        compare(spy.count, data.asked.length)
        if (data.asked.length > 0)
            compare(spy.signalArguments[0][0], data.asked[0])
        // The selection stays the caller's.
        compare(item.pills.selection, "b")
    }

    function test_cardGroupArrows_data() {
        return [
            { tag: "right chooses the next card", from: 0, key: Qt.Key_Right, to: "area1", chosen: 1 },
            { tag: "left chooses the previous card", from: 2, key: Qt.Key_Left, to: "area1", chosen: 1 },
            { tag: "right stops at the group's end", from: 2, key: Qt.Key_Right, to: "area2", chosen: -1 },
            { tag: "down is not this group's direction", from: 0, key: Qt.Key_Down, to: "area0", chosen: -1 },
        ]
    }

    function test_cardGroupArrows(data) {
        const item = createTemporaryObject(cards, this)
        findChild(item, "area" + data.from).forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        verify(findChild(item, data.to).activeFocus, data.to + " has focus")
        compare(item.chosen, data.chosen)
    }

    function test_cardAreaActsAndNames() {
        const item = createTemporaryObject(cards, this)
        const area = findChild(item, "area1")
        mouseClick(findChild(item, "card1"))
        compare(item.chosen, 1)
        compare(area.Accessible.name, "Card 1")
        compare(area.Accessible.role, Accessible.RadioButton)
        compare(area.Accessible.checked, true)
        compare(findChild(item, "area0").Accessible.checked, false)
        area.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Tab)
        verify(findChild(item, "area2").activeFocus, "each card is a Tab stop")
        keyClick(Qt.Key_Space)
        compare(item.chosen, 2)
    }

    // At the bound the button under the keyboard is disabled; focus moves to the other one
    // instead of leaving the stepper.
    function test_stepperKeepsFocusAtItsBounds_data() {
        return [
            { tag: "plus reaches the top", button: "plus", bound: "canIncrement", other: "minus" },
            { tag: "minus reaches the bottom", button: "minus", bound: "canDecrement", other: "plus" },
        ]
    }

    function test_stepperKeepsFocusAtItsBounds(data) {
        const item = createTemporaryObject(form, this)
        findChild(item.stepper, data.button).forceActiveFocus(Qt.TabFocusReason)
        item.stepper[data.bound] = false
        verify(findChild(item.stepper, data.other).activeFocus)
    }

    function test_focusRingShowsForTheKeyboardOnly_data() {
        return [
            { tag: "primary", target: "primary" },
            { tag: "secondary", target: "secondary" },
            { tag: "pill", target: "pill" },
            { tag: "stepper", target: "plus" },
        ]
    }

    function test_focusRingShowsForTheKeyboardOnly(data) {
        const item = createTemporaryObject(form, this)
        const target = { primary: item.primary, secondary: item.secondary,
                         pill: pill(item.pills, "a"),
                         plus: findChild(item.stepper, "plus") }[data.target]
        const ring = findChild(target, "focusRing")
        verify(ring)
        verify(!ring.visible)
        mouseClick(target)
        verify(!ring.visible, "no ring after a click")
        item.toggle.forceActiveFocus(Qt.TabFocusReason)
        target.forceActiveFocus(Qt.TabFocusReason)
        verify(ring.visible, "ring after Tab")
        compare(ring.border.color, Glass.accent)
    }

    // A window placing the keyboard on a card after a click shows no ring until a key
    // is pressed; opened from a key, it shows the ring at once.
    function test_cardTakenRingsAsItWasOpened_data() {
        return [{ tag: "after a click", byKey: false }, { tag: "after a key", byKey: true }]
    }

    function test_cardTakenRingsAsItWasOpened(data) {
        const item = createTemporaryObject(cards, this)
        const area = findChild(item, "area1")
        const ring = findChild(area, "focusRing")
        if (data.byKey)
            keyClick(Qt.Key_Shift)
        else
            mouseClick(item)
        compare(LastInput.fromKeyboard, data.byKey)
        area.takeFocus()
        verify(area.activeFocus)
        compare(ring.visible, data.byKey)
        keyClick(Qt.Key_Down)
        verify(area.activeFocus)
        verify(ring.visible)
        keyClick(Qt.Key_Right)
        verify(findChild(item, "area2").activeFocus)
        verify(findChild(findChild(item, "area2"), "focusRing").visible)
    }

    function test_toggleRingFollowsFocus() {
        const item = createTemporaryObject(form, this)
        const ring = findChild(item.toggle, "focusRing")
        verify(!ring.visible)
        item.toggle.forceActiveFocus(Qt.TabFocusReason)
        verify(ring.visible)
        keyClick(Qt.Key_Tab)
        verify(!ring.visible)
    }

    function test_accessibleNamesAndStates() {
        const item = createTemporaryObject(form, this)
        compare(item.toggle.Accessible.name, "Allow skipping")
        compare(item.toggle.Accessible.role, Accessible.CheckBox)
        item.toggle.isOn = true
        compare(item.toggle.Accessible.checked, true)
        compare(pill(item.pills, "b").Accessible.name, "Sites")
        compare(pill(item.pills, "b").Accessible.role, Accessible.RadioButton)
        compare(pill(item.pills, "b").Accessible.checked, true)
        compare(pill(item.pills, "a").Accessible.checked, false)
        compare(item.pills.Accessible.name, "Mode")
        const plus = findChild(item.stepper, "plus")
        compare(plus.Accessible.name, "Increase Work interval")
        compare(findChild(item.stepper, "minus").Accessible.name, "Decrease Work interval")
        compare(plus.Accessible.description, "20 min")
        item.stepper.value = "25 min"
        compare(plus.Accessible.description, "25 min")
    }

    Component {
        id: row
        SettingRow {
            title: "Launch at login"
            GlassToggle {}
        }
    }

    function test_settingRowNamesItsControl() {
        const item = createTemporaryObject(row, this)
        const toggle = item.trailing[0]
        compare(toggle.accessibleName, "Launch at login")
        item.title = "Start at login"
        compare(toggle.Accessible.name, "Start at login")
    }

    Component {
        id: ring
        CountdownRing { label: "18:42" }
    }
    Component {
        id: spokenRing
        CountdownRing {
            label: "18:42"
            Accessible.name: "18 minutes 42 seconds to the next break"
        }
    }

    // The label is read, unless the caller gives the time in words; a new
    // label each second leaves the caller's words in place.
    function test_countdownRingReadsItsSpokenLabel() {
        compare(createTemporaryObject(ring, this).Accessible.name, "18:42")
        const item = createTemporaryObject(spokenRing, this)
        item.label = "18:41"
        compare(item.Accessible.name, "18 minutes 42 seconds to the next break")
    }
}
