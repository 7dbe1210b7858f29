import QtQuick
import QtQuick.Layouts
import Farlook.Kit

// A Flow in a layout that wraps its items into even rows, with no item left
// alone on the last: it takes the narrowest width, up to `room`, that keeps
// as many rows. Set once the layouts around have placed it, which then see
// its new height.
Flow {
    id: flow

    // The width the layout has for it.
    required property real room

    Layout.fillWidth: true

    Binding {
        target: flow.Layout
        property: "maximumWidth"
        value: FlowBalance.width(Array.from(flow.children, item => item.visible ? item.width : 0),
                                 flow.spacing, flow.room)
        delayed: true
    }
}
