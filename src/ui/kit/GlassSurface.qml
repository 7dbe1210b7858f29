pragma ComponentBehavior: Bound
import QtQuick
import Farlook.Kit

// Turns its content into a frosted glass card: the glass fill behind the content, a
// hairline border and a highlight line along the top over it, all clipped to a rounded
// rectangle. Adds no padding: the caller pads the content. The surface sizes itself to
// its first child's implicit size unless the caller sizes it.
Item {
    id: root

    property real radius: 0
    property bool recessed: false
    default property alias content: holder.data

    readonly property Item contentChild: holder.children.length > 0 ? holder.children[0] : null

    implicitWidth: contentChild ? contentChild.implicitWidth : 0
    implicitHeight: contentChild ? contentChild.implicitHeight : 0

    Item {
        id: body
        anchors.fill: parent
        // Content may reach into the corners; the mask keeps them round. The
        // software scene graph has no masks: there the fill and border are
        // still round, and content is expected to keep off the corners.
        layer.enabled: root.radius > 0 && Glass.shaderEffects
        layer.effect: Glass.shaderEffects ? Qt.createComponent("RoundedMask.qml") : null

        Rectangle {
            objectName: "fill"
            anchors.fill: parent
            radius: root.radius
            color: root.recessed ? Glass.glass2 : Glass.glass
        }

        Item {
            id: holder
            anchors.fill: parent
        }

        Rectangle {
            anchors.fill: parent
            radius: root.radius
            color: "transparent"
            border.width: 1
            border.color: Glass.hairline
        }

        // Takes no clicks: a Rectangle has no input handling, so hits reach the content.
        Rectangle {
            objectName: "highlightLine"
            // Unmasked (software scene graph) it keeps clear of the round corners.
            readonly property real inset: Glass.shaderEffects ? root.radius * 0.5 : root.radius
            x: inset
            width: Math.max(0, parent.width - 2 * inset)
            height: 1
            color: Glass.highlight
        }
    }
}
