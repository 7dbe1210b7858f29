pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as Controls
import Farlook.Kit
import Farlook.Settings

// The Website Stats pane: per installed browser, whether its front tab's
// domain is read, what it may be read with, and the one action that moves
// that on. Allowing a browser goes through our own consent step; a refusal is
// changed here as well ("Ask Again…"), as the desktop has no privacy panel
// for it. Reloaded each time the pane comes into view.
PaneFrame {
    id: pane

    objectName: "WebsiteStatisticsPane"
    title: "Website Stats"
    subtitle: "Breaks screen time down by website, for the browsers you turn on here."

    WebsiteStatisticsPaneModel {
        id: websites
        // The rows follow the browsers only while a person can see them.
        following: pane.visible && pane.Window.visibility !== Window.Hidden
                   && pane.Window.visibility !== Window.Minimized
        Component.onCompleted: reload()
    }

    Rectangle {
        objectName: "disclosure"
        Layout.topMargin: -4
        Layout.bottomMargin: 18
        Layout.fillWidth: true
        implicitHeight: disclosure.implicitHeight + 28
        radius: 12
        color: Qt.alpha(Glass.accent, 0.08)
        border.width: 1
        border.color: Qt.alpha(Glass.accent, 0.25)

        RowLayout {
            id: disclosure
            anchors.fill: parent
            anchors.margins: 14
            spacing: 12
            Rectangle {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 1
                implicitWidth: 16
                implicitHeight: 16
                radius: 8
                color: Glass.accent
                Text {
                    anchors.centerIn: parent
                    text: "i"
                    font.pointSize: Glass.points(10)
                    font.weight: Font.Bold
                    color: Glass.onAccent
                }
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: 4
                Text {
                    text: "What This Reads"
                    font.pointSize: Glass.points(13)
                    font.weight: Font.DemiBold
                    color: Glass.ink
                }
                Paragraph {
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    text: "Only the domain of the tab you're looking at \u2014 example.org, not the full address, the page title, or anything on the page. It is stored on this computer and never sent anywhere. Farlook asks you to approve each browser separately."
                    font.pointSize: Glass.points(12)
                    color: Glass.slate
                }
            }
        }
    }

    Text {
        objectName: "noBrowsers"
        visible: !websites.hasBrowsers
        text: "None of the supported browsers are installed."
        font.pointSize: Glass.points(12.5)
        color: Glass.slate
    }
    RowGroup {
        visible: websites.hasBrowsers
        Layout.fillWidth: true
        Repeater {
            model: websites
            delegate: SettingRow {
                id: row
                required property string browser
                required property string name
                required property bool enabled
                required property string status
                required property bool statusWarns
                required property string actionLabel
                required property bool actionEnabled

                objectName: "browserRow-" + browser
                title: name
                caption: status
                captionTint: statusWarns ? Glass.amber : Glass.faint

                RowLayout {
                    spacing: 10
                    TextAction {
                        objectName: "action-" + row.browser
                        visible: row.actionLabel.length > 0
                        enabled: row.actionEnabled
                        text: row.actionLabel
                        Accessible.description: row.title
                        onClicked: websites.request(row.browser)
                    }
                    GlassToggle {
                        objectName: "toggle-" + row.browser
                        accessibleName: row.title
                        isOn: row.enabled
                        onToggled: on => websites.turn(row.browser, on)
                    }
                }
            }
        }
    }

    Paragraph {
        Layout.topMargin: 16
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        text: "Other browsers do not show their current tab to other apps, so they cannot be included."
        lineHeightMode: Text.FixedHeight
        lineHeight: Glass.points(10) * 1.33 + 3
        font.pointSize: Glass.points(10)
        font.family: Glass.monospaceFamily
        color: Glass.faint
    }

    Connections {
        target: websites
        function onRequestChanged() {
            if (websites.consentPending)
                consent.open()
            else
                consent.close()
        }
    }

    // Our own consent step for the browser being allowed.
    Controls.Dialog {
        id: consent
        objectName: "consentDialog"
        // A dialog, so its title names it to a screen reader; the content shows it.
        title: websites.consentTitle
        header: null
        footer: null
        parent: Controls.Overlay.overlay
        anchors.centerIn: parent
        modal: true
        // Keys go to the sheet while it is open; closing gives focus back where it was.
        focus: true
        width: 360
        padding: 20
        // Escape or a click outside answers nothing.
        onClosed: if (websites.consentPending) websites.cancelConsent()

        KeyboardReturn { popup: consent }

        background: SheetBackground {}
        Controls.Overlay.modal: Rectangle {
            color: Qt.rgba(0, 0, 0, 0.25)
        }

        contentItem: ColumnLayout {
            spacing: 8
            Paragraph {
                objectName: "consentTitle"
                Layout.fillWidth: true
                text: websites.consentTitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pointSize: Glass.points(13.5)
                font.weight: Font.DemiBold
                color: Glass.ink
            }
            Paragraph {
                Layout.fillWidth: true
                text: "Farlook switches on the desktop's accessibility interface and asks the browser for the address of the tab in front, keeping only its domain. You can turn this off here at any time."
                wrapMode: Text.Wrap
                font.pointSize: Glass.points(12)
                color: Glass.slate
            }
            RowLayout {
                Layout.topMargin: 10
                Layout.alignment: Qt.AlignRight
                spacing: 8
                SecondaryActionStyle {
                    objectName: "denyButton"
                    radius: 11
                    text: "Don't Allow"
                    onClicked: websites.answerConsent(false)
                }
                PrimaryActionStyle {
                    objectName: "allowButton"
                    radius: 11
                    text: "Allow"
                    onClicked: websites.answerConsent(true)
                }
            }
        }
    }
}
