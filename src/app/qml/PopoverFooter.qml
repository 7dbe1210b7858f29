import QtQuick
import QtQuick.Layouts
import Farlook.Kit
import Farlook.App

// The popover's way out: the five destinations at the left edge and the power
// button that quits at the right.
RowLayout {
    spacing: 2

    Repeater {
        model: MenuBarModel.footerDestinations
        delegate: FooterButton {
            required property var modelData
            objectName: "footer." + modelData.item
            item: modelData.item
            title: modelData.title
            tint: Glass.ink
            onClicked: MenuBarModel.perform(modelData.item)
        }
    }
    Item { Layout.fillWidth: true }
    FooterButton {
        objectName: "footer.quit"
        item: "quit"
        title: MenuBarModel.quitTitle
        tint: Glass.slate
        onClicked: MenuBarModel.perform("quit")
    }
}
