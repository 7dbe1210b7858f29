import QtQuick

Item {
    id: card
    signal dragged(real dx, real dy)
    implicitWidth: 420
    implicitHeight: 150
    Rectangle { anchors.fill: parent; anchors.margins: 10; radius: 18; color: "#eeffffff" }
}
