pragma ComponentBehavior: Bound
import QtQuick
import Farlook.App
import QtQuick.Layouts
import Farlook.Kit

// The break's ways out, each group present only when the model offers it:
// snooze by 1, 3 or 5 minutes, end early, and skip (or its countdown label).
RowLayout {
    id: actions

    required property BreakOverlayModel model

    spacing: 12

    Repeater {
        model: actions.model.snoozeOffers
        SecondaryActionStyle {
            required property var modelData
            radius: 12
            text: modelData.label
            Accessible.name: modelData.spokenLabel
            onClicked: actions.model.snooze(modelData.seconds)
        }
    }

    SecondaryActionStyle {
        visible: actions.model.showEndBreak
        radius: 12
        text: "End Break"
        onClicked: actions.model.endBreak()
    }

    SecondaryActionStyle {
        visible: actions.model.showSkipGroup && actions.model.canSkip
        radius: 12
        text: "Skip This Break"
        onClicked: actions.model.skip()
    }

    // Stands where the skip button will be, the same size, without a fill.
    Rectangle {
        visible: actions.model.showSkipGroup && !actions.model.canSkip
        implicitWidth: skipIn.implicitWidth + 32
        implicitHeight: skipIn.implicitHeight + 20
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(Glass.hairline.r, Glass.hairline.g, Glass.hairline.b,
                              Glass.hairline.a * 0.5)
        Text {
            id: skipIn
            anchors.centerIn: parent
            text: actions.model.skipCountdownLabel
            Accessible.name: text
            color: Glass.faint
            font.pixelSize: 13
        }
    }
}
