pragma ComponentBehavior: Bound
import QtQuick
import Farlook.Kit
import Farlook.Settings

// The onboarding's page indicator: one 20 x 4 capsule per page, the current
// one lit in the accent, read as "Page 1 of 2".
Row {
    id: dots

    property int current: 0

    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.name: "Page " + (current + 1) + " of " + pages.count


    Repeater {
        id: pages
        model: 2
        delegate: Rectangle {
            required property int index
            width: 20
            height: 4
            radius: 2
            color: index === dots.current ? Glass.accent : Glass.rule
        }
    }
}
