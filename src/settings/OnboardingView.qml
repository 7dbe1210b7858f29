import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Farlook.Kit
import Farlook.Settings

// The first run: the welcome page, then the cadence page. Both ways out write
// the cadence and emit finished(); the main window's finish action marks the
// onboarding complete and starts the timer.
Item {
    id: onboarding

    signal finished()

    objectName: "OnboardingView"

    OnboardingFlow {
        id: flow
        onFinishRequested: onboarding.finished()
        // Each page opens with the keyboard on its first choice: here the primary action.
        onPageChanged: if (flow.page === "welcome") setUp.forceActiveFocus()
    }
    Component.onCompleted: setUp.forceActiveFocus()

    Backdrop {
        anchors.fill: parent
        variant: Backdrop.Bare
    }

    // The page keeps 40 points clear on every side: centred where the window
    // has room for that, scrolled where it has not.
    Flickable {
        id: scroller
        objectName: "onboardingScroller"
        anchors.fill: parent
        contentWidth: Math.max(width, shown.implicitWidth + 80)
        contentHeight: Math.max(height, shown.implicitHeight + 80)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // Shown while the page does not fit, so it is plain that it scrolls.
        ScrollBar.vertical: ScrollBar {
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn
                                                             : ScrollBar.AsNeeded
        }

        readonly property Item shown: welcome.visible ? welcome : cadence

        GlassSurface {
            id: welcome
            objectName: "welcomePage"
            visible: flow.page === "welcome"
            anchors.centerIn: parent
            radius: 24

            Item {
                implicitWidth: 560
                implicitHeight: column.implicitHeight + 38 + 32

                ColumnLayout {
                    id: column
                    x: 40
                    y: 38
                    width: parent.width - 80
                    spacing: 0

                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: 66
                        implicitHeight: 66
                        radius: 20
                        color: Glass.accent
                        Rectangle {
                            anchors.centerIn: parent
                            width: 28
                            height: 28
                            radius: 14
                            color: "transparent"
                            border.width: 4
                            border.color: Glass.onAccent
                        }
                    }
                    Text {
                        Layout.topMargin: 16
                        Layout.alignment: Qt.AlignHCenter
                        text: "Welcome to Farlook"
                        font.pointSize: Glass.points(27)
                        font.weight: Font.DemiBold
                        font.letterSpacing: -0.8
                        color: Glass.ink
                    }
                    Text {
                        Layout.topMargin: 9
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: 380
                        Layout.preferredWidth: 380
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        lineHeight: 1.2
                        text: "Every 20 minutes, look at something 20 feet away for 20 seconds. Farlook keeps the clock so you don't have to."
                        font.pointSize: Glass.points(14.5)
                        color: Glass.slate
                    }

                    RowGroup {
                        Layout.topMargin: 26
                        Layout.bottomMargin: 24
                        Layout.fillWidth: true
                        Repeater {
                            model: flow.promises
                            delegate: Item {
                                id: promise
                                required property var modelData
                                // Set by the RowGroup.
                                property alias roundsTop: promiseFill.roundsTop
                                property alias roundsBottom: promiseFill.roundsBottom
                                Layout.fillWidth: true
                                implicitHeight: promiseLine.implicitHeight + 28
                                RowFill {
                                    id: promiseFill
                                }
                                RowLayout {
                                    id: promiseLine
                                    anchors.fill: parent
                                    anchors.leftMargin: 16
                                    anchors.rightMargin: 16
                                    anchors.topMargin: 14
                                    anchors.bottomMargin: 14
                                    spacing: 13
                                    Rectangle {
                                        Layout.alignment: Qt.AlignTop
                                        Layout.topMargin: 6
                                        implicitWidth: 7
                                        implicitHeight: 7
                                        radius: 2
                                        color: Glass.accent
                                    }
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        spacing: 1
                                        Text {
                                            text: promise.modelData.label
                                            font.pointSize: Glass.points(13.5)
                                            font.weight: Font.DemiBold
                                            color: Glass.ink
                                        }
                                        Text {
                                            Layout.fillWidth: true
                                            wrapMode: Text.WordWrap
                                            text: promise.modelData.caption
                                            font.pointSize: Glass.points(12.5)
                                            color: Glass.slate
                                        }
                                    }
                                }
                            }
                        }
                    }

                    PrimaryActionStyle {
                        id: setUp
                        objectName: "setUpButton"
                        Layout.fillWidth: true
                        radius: 13
                        text: "Set Up My Cadence"
                        onClicked: flow.setUpCadence()
                    }
                    TextAction {
                        // The plain way out: writes the default pair and finishes.
                        objectName: "finishButton"
                        Layout.topMargin: 10
                        Layout.alignment: Qt.AlignHCenter
                        text: flow.useDefaultsLabel
                        font.pointSize: Glass.points(12.5)
                        font.underline: true
                        onClicked: flow.useDefaults()
                    }
                    PageDots {
                        Layout.topMargin: 22
                        Layout.alignment: Qt.AlignHCenter
                        current: 0
                    }
                }
            }
        }

        // Built afresh on every visit, so the page's choices start from what is stored.
        Loader {
            id: cadence
            objectName: "cadenceLoader"
            anchors.centerIn: parent
            active: flow.page === "cadence"
            source: "CadencePage.qml"
        }
    }
    Connections {
        target: cadence.item as CadencePage
        function onBack() { flow.showWelcome() }
        function onFinish() { onboarding.finished() }
    }
}

