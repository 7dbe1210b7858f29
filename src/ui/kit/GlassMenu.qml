import QtQuick
import QtQuick.Templates as T
import Farlook.Kit

// A menu on the popover's surface, made opaque so nothing behind it shows through
// its entries: rounded, with the popover's border. Sized by its entries; holds
// GlassMenuItem and GlassMenuSeparator.
T.Menu {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    // As wide as the widest entry; every entry then fills that width.
    contentWidth: {
        let widest = 0
        for (let i = 0; i < contentModel.count; ++i)
            widest = Math.max(widest, (contentModel.get(i) as Item).implicitWidth)
        return widest
    }
    padding: 5
    margins: 8
    overlap: 1

    delegate: GlassMenuItem {}

    KeyboardReturn { popup: control }

    // A column, not a list view: a list view sizes itself by estimate until
    // every entry has been laid out, and entries shown later fell off the menu.
    contentItem: Column {
        Repeater {
            model: control.contentModel
        }
    }

    background: Rectangle {
        implicitWidth: 190
        implicitHeight: 30
        radius: 10
        color: Qt.alpha(Glass.hudFill, 1)
        border.width: 1
        border.color: Glass.hudBorder
    }
}
