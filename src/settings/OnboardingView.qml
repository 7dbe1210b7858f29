import QtQuick
import QtQuick.Layouts
import Farlook.Kit

// Placeholder until the onboarding lands: its title and the button that
// finishes it. The caller's finish action sets "hasCompletedOnboarding" and
// starts the timer.
Item {
    id: onboarding

    signal finished()

    objectName: "OnboardingView"

    Backdrop {
        anchors.fill: parent
        variant: Backdrop.Bare
    }
    ColumnLayout {
        anchors.centerIn: parent
        spacing: 24
        Text {
            objectName: "placeholderTitle"
            Layout.alignment: Qt.AlignHCenter
            text: "Onboarding"
            font.pointSize: Glass.points(26)
            font.weight: Font.DemiBold
            color: Glass.ink
        }
        PrimaryActionStyle {
            objectName: "finishButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Finish"
            onClicked: onboarding.finished()
        }
    }
}
