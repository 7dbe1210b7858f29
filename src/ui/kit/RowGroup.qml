pragma ComponentBehavior: Bound
import QtQuick
import Farlook.Kit
import QtQuick.Layouts

// Stacks setting rows with 1 pt between them over a rule-coloured fill, so the gaps read
// as separator lines, and rounds the group's outer corners (radius 14). Rows bring their
// own fill; SettingRow fills the group's width by itself (Layout.fillWidth). A row with
// roundsTop / roundsBottom properties (a RowFill's) is told whether it is the first or
// last shown row, so it can round its own corners where no mask draws.
Item {
    id: root

    default property alias content: rows.data
    // The outer corners'; read by the mask.
    readonly property real radius: 14

    implicitWidth: rows.implicitWidth
    implicitHeight: rows.implicitHeight

    Item {
        anchors.fill: parent
        // Without shader effects (software scene graph) the rows keep square
        // corners over a round rule fill.
        layer.enabled: Glass.shaderEffects
        layer.effect: Glass.shaderEffects ? Qt.createComponent("RoundedMask.qml") : null

        Rectangle {
            anchors.fill: parent
            radius: Glass.shaderEffects ? 0 : root.radius
            color: Glass.rule
        }

        ColumnLayout {
            id: rows
            anchors.fill: parent
            spacing: 1
            onChildrenChanged: root.markEnds()
            // A row shown or hidden changes the column's height.
            onImplicitHeightChanged: root.markEnds()
        }
    }

    function markEnds() {
        let first = null
        let last = null
        for (let i = 0; i < rows.children.length; ++i) {
            const row = rows.children[i]
            if (!row.visible || !("roundsTop" in row))
                continue
            if (!first)
                first = row
            last = row
        }
        for (let i = 0; i < rows.children.length; ++i) {
            const row = rows.children[i]
            if (!("roundsTop" in row))
                continue
            row.roundsTop = row === first
            row.roundsBottom = row === last
        }
    }
    Component.onCompleted: markEnds()

}
