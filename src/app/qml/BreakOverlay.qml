import QtQuick

Item {
    id: overlay
    property int displayCount: 1
    focus: true
    Rectangle { anchors.fill: parent; color: "#cc203040" }
}
