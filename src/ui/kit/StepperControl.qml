import QtQuick
import Farlook.Kit
import QtQuick.Layouts

// A minus and a plus button around a value the caller has formatted. The stepper keeps
// no value and checks no limits: the caller says which directions are allowed and
// whether the value is invalid, and makes the change in its increment/decrement
// handlers. A press does not repeat while held.
Item {
    id: root

    property string value
    property bool isInvalid: false
    property bool canDecrement: true
    property bool canIncrement: true

    signal decrement()
    signal increment()

    implicitWidth: row.implicitWidth + 6
    implicitHeight: row.implicitHeight + 6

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
            objectName: "minus"
            glyph: "\u2212"
            enabled: root.canDecrement
            raised: false
            onClicked: root.decrement()
        }

        Text {
            objectName: "value"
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
            objectName: "plus"
            glyph: "+"
            enabled: root.canIncrement
            raised: true
            onClicked: root.increment()
        }
    }
}
