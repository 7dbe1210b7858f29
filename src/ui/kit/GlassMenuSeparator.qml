import QtQuick
import QtQuick.Templates as T
import Farlook.Kit

// A rule between groups of GlassMenu entries.
T.MenuSeparator {
    width: parent ? parent.width : implicitWidth
    topPadding: 4
    bottomPadding: 4
    leftPadding: 6
    rightPadding: 6
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    contentItem: Rectangle {
        implicitWidth: 170
        implicitHeight: 1
        color: Glass.rule
    }
}
