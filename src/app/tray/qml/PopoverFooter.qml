import QtQuick
import QtQuick.Layouts
import Farlook.Kit
import Farlook.App

// The popover's way out: the five destinations at the left edge and the power
// button that quits at the right.
RowLayout {
    spacing: 2

    Repeater {
        model: PopoverModel.footerDestinations
        delegate: FooterButton {
            required property var modelData
            objectName: "footer." + modelData.item
            item: modelData.item
            title: modelData.title
            tint: Glass.ink
            onClicked: PopoverModel.perform(modelData.item)
        }
    }
    Item { Layout.fillWidth: true }
    FooterButton {
        objectName: "footer.quit"
        item: "quit"
        title: PopoverModel.quitTitle
        tint: Glass.slate
        onClicked: PopoverModel.perform("quit")
    }
}
