import QtQuick
import Farlook.Kit
import QtQuick.Layouts

// A minus and a plus button around a value the caller has formatted. The stepper keeps
// no value and checks no limits: the caller says which directions are allowed and
// whether the value is invalid, and makes the change in its increment/decrement
// handlers. A press does not repeat while held. For assistive technology the buttons
// are "Decrease" and "Increase" the accessibleName (a SettingRow gives its title), and
// the value text, unit included, is read with them.
Item {
    id: root

    property string value
    property bool isInvalid: false
    property bool canDecrement: true
    property bool canIncrement: true
    property string accessibleName

    signal decrement()
    signal increment()

    implicitWidth: row.implicitWidth + 6
    implicitHeight: row.implicitHeight + 6

    Accessible.role: Accessible.Grouping
    Accessible.name: accessibleName
    Accessible.description: value

    Rectangle {
        objectName: "well"
        anchors.fill: parent
        radius: 9
        color: root.isInvalid ? Qt.rgba(Glass.amber.r, Glass.amber.g, Glass.amber.b, 0.14)
                              : Glass.sunk
        border.width: 1
        border.color: root.isInvalid ? Qt.rgba(Glass.amber.r, Glass.amber.g, Glass.amber.b, 0.4)
                                     : "transparent"
    }

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 2

        StepperButton {
            id: minus
            objectName: "minus"
            glyph: "\u2212"
            enabled: root.canDecrement
            raised: false
            Accessible.name: root.accessibleName.length > 0 ? "Decrease " + root.accessibleName
                                                            : "Decrease"
            Accessible.description: root.value
            onClicked: root.decrement()
            // At the bound the keyboard stays on the stepper.
            onFocusLostToDisabling: if (plus.enabled) plus.forceActiveFocus(Qt.TabFocusReason)
        }

        Text {
            objectName: "value"
            Accessible.ignored: true
            // A long value ("1 min 30 s") keeps 5 points clear of the buttons.
            Layout.preferredWidth: Math.max(62, implicitWidth + 10)
            horizontalAlignment: Text.AlignHCenter
            text: root.value
            textFormat: Text.PlainText
            font.family: Glass.monospaceFamily
            font.pointSize: Glass.points(13)
            font.weight: Font.DemiBold
            color: root.isInvalid ? Glass.amber : Glass.ink
        }

        StepperButton {
            id: plus
            objectName: "plus"
            glyph: "+"
            enabled: root.canIncrement
            raised: true
            Accessible.name: root.accessibleName.length > 0 ? "Increase " + root.accessibleName
                                                            : "Increase"
            Accessible.description: root.value
            onClicked: root.increment()
            onFocusLostToDisabling: if (minus.enabled) minus.forceActiveFocus(Qt.TabFocusReason)
        }
    }
}
