import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Farlook.Kit
import Farlook.Shell
import Farlook.Dashboards
import Farlook.Settings
import Farlook.App

// The main window ("farlook.main"): the onboarding until it is finished, then
// the three dashboards under a thin top bar. SceneWindows creates one for each
// opening and destroys it when it closes.
Window {
    id: window

    objectName: "farlook.main"
    title: "Farlook"
    width: 1040
    height: 660
    minimumWidth: 900
    minimumHeight: 560
    color: Glass.wallpaper2

    Backdrop {
        anchors.fill: parent
        variant: Backdrop.Frosted
    }

    Loader {
        objectName: "onboardingLoader"
        anchors.fill: parent
        active: !MainWindowModel.hasCompletedOnboarding
        sourceComponent: OnboardingView {
            onFinished: MainWindowModel.finishOnboarding()
        }
    }

    ColumnLayout {
        objectName: "app"
        anchors.fill: parent
        spacing: 0
        visible: MainWindowModel.hasCompletedOnboarding
        onVisibleChanged: if (visible) window.focusDashboard()

        RowLayout {
            id: chrome
            objectName: "chrome"
            Layout.fillWidth: true
            Layout.preferredHeight: 50
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            spacing: 16

            SegmentedPills {
                id: tabPills
                objectName: "tabPills"
                options: MainWindowModel.tabs
                selection: AppRouter.mainTab
                accentSelection: false
                accessibleName: "Dashboards"
                pillRole: Accessible.PageTab
                onActivated: value => AppRouter.mainTab = value
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
            Text {
                objectName: "meta"
                text: MainWindowModel.statusText
                textFormat: Text.PlainText
                font.family: Glass.monospaceFamily
                font.pointSize: Glass.points(10.5)
                color: Glass.slate
            }
            // The gear's place; the gear itself comes after the dashboard below.
            Item {
                id: settingsPlace
                implicitWidth: settingsButton.implicitWidth
                implicitHeight: settingsButton.implicitHeight
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Glass.rule }

        // Built afresh for each tab so a dashboard starts with nothing loaded.
        Loader {
            objectName: "dashboard"
            Layout.fillWidth: true
            Layout.fillHeight: true
            active: MainWindowModel.hasCompletedOnboarding && window.focusGiven
            sourceComponent: AppRouter.mainTab === "breaks" ? breaks
                           : AppRouter.mainTab === "tasks" ? tasks : screenTime
        }
    }

    // Drawn in the top bar but made after the dashboard, as Tab follows the
    // order items are made in: the tabs, then what the tab shows (the new-task
    // box first in Tasks), then the gear.
    SettingsButton {
        id: settingsButton
        objectName: "settingsButton"
        visible: MainWindowModel.hasCompletedOnboarding
        x: chrome.x + settingsPlace.x
        y: chrome.y + settingsPlace.y
        onClicked: MainWindowModel.openSettings()
    }

    // The dashboard opens with the keyboard on the tab shown. The dashboard
    // itself is made after that: a sheet it opens as it is made (the usage
    // detail asked for from the tray) then keeps the keyboard.
    property bool focusGiven: false
    function focusDashboard() {
        if (MainWindowModel.hasCompletedOnboarding)
            tabPills.focusSelection()
    }
    Component.onCompleted: {
        focusDashboard()
        focusGiven = true
    }

    Component { id: screenTime; ScreenTimeView {} }
    Component { id: breaks; BreakHistoryView {} }
    Component { id: tasks; TasksView {} }
}
