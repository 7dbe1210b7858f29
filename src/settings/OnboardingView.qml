pragma ComponentBehavior: Bound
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
    // has room for that, scrolled where it has not. The welcome page first
    // gives up some of its vertical spacing (and of that margin), so it shows
    // whole at the window's usual sizes.
    Flickable {
        id: scroller
        objectName: "onboardingScroller"
        anchors.fill: parent
        contentWidth: Math.max(width, shown.implicitWidth + 2 * margin)
        contentHeight: Math.max(height, shown.implicitHeight + 2 * margin)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // Shown while the page does not fit, so it is plain that it scrolls,
        // and only then.
        ScrollBar.vertical: ScrollBar {
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn
                                                             : ScrollBar.AlwaysOff
        }

        readonly property Item shown: welcome.visible ? welcome : cadence
        // The cadence page keeps its spacing and gives up only the margin.
        readonly property real margin: welcome.visible
                                       ? welcome.gap(40)
                                       : Math.max(16, Math.min(40, Math.floor(
                                                                   (height - cadence.implicitHeight) / 2)))

        GlassSurface {
            id: welcome
            objectName: "welcomePage"
            visible: flow.page === "welcome"
            anchors.centerIn: parent
            radius: 24

            // The share of the full vertical spacing the window has room for:
            // the texts and controls keep their size, only the gaps (and the
            // page's own margin) shrink, down to a little under half.
            readonly property real fullGaps: 38 + 16 + 9 + 26 + 24 + 10 + 22 + 32 + 2 * 40
                                             + 6 * 14
            readonly property real fixedHeight: {
                let promiseTexts = 0
                for (let i = 0; i < promises.count; ++i) {
                    const row = promises.itemAt(i) as PromiseRow
                    promiseTexts += row ? row.textHeight : 0
                }
                // The tile, the texts, the two separators between promises, the actions.
                return 66 + title.implicitHeight + pitch.implicitHeight + promiseTexts + 2
                        + setUp.implicitHeight + finish.implicitHeight + dots.implicitHeight
            }
            readonly property real fit: Math.max(0.45, Math.min(1, (scroller.height - fixedHeight)
                                                                   / fullGaps))
            function gap(full: real): real {
                return Math.floor(full * fit)
            }

            Item {
                id: card
                implicitWidth: 560
                implicitHeight: column.implicitHeight + welcome.gap(38) + welcome.gap(32)

                ColumnLayout {
                    id: column
                    x: 40
                    y: welcome.gap(38)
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
                        id: title
                        Layout.topMargin: welcome.gap(16)
                        Layout.alignment: Qt.AlignHCenter
                        text: "Welcome to Farlook"
                        Accessible.name: text
                        font.pointSize: Glass.points(27)
                        font.weight: Font.DemiBold
                        font.letterSpacing: -0.8
                        color: Glass.ink
                    }
                    Paragraph {
                        id: pitch
                        Layout.topMargin: welcome.gap(9)
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: 380
                        Layout.preferredWidth: 380
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        lineHeight: 1.2
                        text: "Every 20 minutes, look at something 20 feet away for 20 seconds. Farlook keeps the clock so you don't have to."
                        Accessible.name: text
                        font.pointSize: Glass.points(14.5)
                        color: Glass.slate
                    }

                    RowGroup {
                        Layout.topMargin: welcome.gap(26)
                        Layout.bottomMargin: welcome.gap(24)
                        Layout.fillWidth: true
                        Repeater {
                            id: promises
                            model: flow.promises
                            delegate: PromiseRow {
                                required property var modelData
                                Layout.fillWidth: true
                                title: modelData.label
                                body: modelData.caption
                                padding: welcome.gap(14)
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
                        id: finish
                        // The plain way out: writes the default pair and finishes.
                        objectName: "finishButton"
                        Layout.topMargin: welcome.gap(10)
                        Layout.alignment: Qt.AlignHCenter
                        text: flow.useDefaultsLabel
                        font.pointSize: Glass.points(12.5)
                        font.underline: true
                        onClicked: flow.useDefaults()
                    }
                    PageDots {
                        id: dots
                        Layout.topMargin: welcome.gap(22)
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

