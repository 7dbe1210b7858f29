import QtQuick
import Farlook.Kit

// Stands in for a view that another part of the program provides: its title
// in the middle of the space it will fill.
Item {
    property string title

    Text {
        objectName: "placeholderTitle"
        anchors.centerIn: parent
        text: parent.title
        textFormat: Text.PlainText
        font.pointSize: Glass.points(22)
        font.weight: Font.DemiBold
        color: Glass.slate
    }
}
