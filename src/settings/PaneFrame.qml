import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Farlook.Kit
import Farlook.Settings

// The frame every settings pane but About shares: a vertical scroll view with
// its indicator shown whenever the pane scrolls, and inside it a leading column padded 28 at the sides,
// 26 on top and 30 below, opening with the pane's title and subtitle. The pane
// puts its groups, notices and footnotes below as children.
Flickable {
    id: frame

    property string title
    property string subtitle
    default property alias content: column.data

    contentWidth: width
    contentHeight: column.implicitHeight + 26 + 30
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    T.ScrollBar.vertical: T.ScrollBar {
        policy: T.ScrollBar.AlwaysOn
        // A pane that fits has nothing to scroll, so no indicator.
        visible: size < 1
        implicitWidth: 8
        contentItem: Rectangle {
            implicitWidth: 4
            radius: 2
            color: Glass.faint
            opacity: 0.6
        }
    }

    FocusInView { view: frame }

    ColumnLayout {
        id: column
        x: 28
        y: 26
        width: frame.width - 56
        spacing: 0

        Text {
            objectName: "paneTitle"
            text: frame.title
            Accessible.name: text
            font.pointSize: Glass.points(18)
            font.weight: Font.DemiBold
            color: Glass.ink
        }
        Paragraph {
            objectName: "paneSubtitle"
            Layout.topMargin: 4
            Layout.bottomMargin: 20
            Layout.fillWidth: true
            text: frame.subtitle
            Accessible.name: text
            wrapMode: Text.WordWrap
            font.pointSize: Glass.points(13)
            color: Glass.slate
        }
    }
}
