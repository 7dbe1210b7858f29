import QtQuick
import QtQuick.Layouts
import Farlook.Kit
import Farlook.Settings

// The About pane: the app's name and what it does, at the top-leading corner.
Item {
    id: about

    objectName: "AboutPane"

    SettingsWindowModel {
        id: model
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 28
        spacing: 10

        Text {
            text: model.aboutTitle
            font.pointSize: Glass.points(18)
            font.weight: Font.DemiBold
            color: Glass.ink
        }
        Paragraph {
            objectName: "aboutDescription"
            Layout.fillWidth: true
            Layout.maximumWidth: 460
            text: model.aboutDescription
            wrapMode: Text.WordWrap
            font.pointSize: Glass.points(13)
            color: Glass.slate
        }
        Item {
            Layout.fillHeight: true
        }
    }
}
