import QtQuick
import Farlook.Kit

// An on/off switch, 42 x 25 pt. Shows isOn and asks for the flip with toggled(!isOn);
// the caller writes its own value, so a binding on isOn is never broken here. Every
// change of isOn, from a click or from the caller, slides the knob and cross-fades the
// track.
Item {
    id: root

    property bool isOn: false
    // What the switch turns on, for assistive technology; a SettingRow gives its title.
    property string accessibleName

    signal toggled(bool on)

    implicitWidth: 42
    implicitHeight: 25
    activeFocusOnTab: true

    Accessible.role: Accessible.CheckBox
    Accessible.name: accessibleName
    Accessible.checkable: true
    Accessible.checked: isOn
    Accessible.onToggleAction: root.toggled(!root.isOn)
    Accessible.onPressAction: root.toggled(!root.isOn)
    Keys.onSpacePressed: root.toggled(!root.isOn)
    Keys.onReturnPressed: root.toggled(!root.isOn)
    Keys.onEnterPressed: root.toggled(!root.isOn)

    // 0 off, 1 on. Stands in for a spring of 0.18 s response and 0.85 damping, which
    // settles within about 0.2 s with under 1 % overshoot.
    property real position: isOn ? 1 : 0
    Behavior on position {
        NumberAnimation { duration: 220; easing.type: Easing.OutCubic }
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Glass.sunk
        border.width: 1
        // Faint, not the rule: an off switch must still stand out from its row.
        border.color: Glass.faint
        opacity: 1 - root.position
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Glass.accent
        opacity: root.position
    }

    // Where shader effects do not draw (software scene graph), a plain disc
    // one point lower stands in for the knob's shadow.
    Rectangle {
        visible: !Glass.shaderEffects
        x: knob.x
        y: knob.y + 1
        width: knob.width
        height: knob.height
        radius: knob.radius
        color: Qt.rgba(0, 0, 0, 0.16)
    }

    Rectangle {
        id: knob
        objectName: "knob"
        width: 20
        height: 20
        radius: 10
        x: 2.5 + root.position * (root.width - width - 5)
        y: 2.5
        color: "white"
        visible: !Glass.shaderEffects
    }

    Loader {
        anchors.fill: knob
        Component.onCompleted: {
            if (Glass.shaderEffects)
                setSource("KnobShadow.qml", { source: knob })
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.toggled(!root.isOn)
    }

    FocusRing {
        objectName: "focusRing"
        shown: root.activeFocus
        innerRadius: root.height / 2
    }
}
