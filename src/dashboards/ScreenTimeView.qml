import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Farlook.Kit
import Farlook.Shell
import Farlook.Dashboards

// The "Screen Time" tab: the hero and week cards on the left, the eye score and
// today's usage on the right, in one scrolling page. Its model is made with the
// page, so each showing of the tab loads afresh.
Flickable {
    id: root

    objectName: "ScreenTimeView"
    readonly property ScreenTimePageModel model: pageModel
    readonly property UsageDetailSheet detailSheet: detailSheet

    contentWidth: width
    contentHeight: page.implicitHeight + 22 + 26
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    ScreenTimePageModel {
        id: pageModel
        following: root.visible && root.Window.visibility !== Window.Hidden
                   && root.Window.visibility !== Window.Minimized
    }

    // A request from the popover, pending before the page came or arriving while it shows.
    function takePendingUsageDetail() {
        if (pageModel.takeUsageDetailRequest(AppRouter.pendingUsageDetail))
            AppRouter.pendingUsageDetail = ""
    }
    Component.onCompleted: takePendingUsageDetail()
    Connections {
        target: AppRouter
        function onPendingUsageDetailChanged() { root.takePendingUsageDetail() }
    }

    // The usage detail follows the model: "See All" and the popover's request
    // open it on their source; "Done", Escape or any other close dismisses it
    // in the model. A request for the other source while it shows switches
    // the shown list.
    UsageDetailSheet {
        id: detailSheet
        onClosed: pageModel.dismissDetail()
    }
    function presentDetail() {
        if (!pageModel.showingDetail) {
            detailSheet.close()
        } else if (detailSheet.visible) {
            detailSheet.model?.chooseSource(pageModel.detailSource)
        } else {
            detailSheet.source = pageModel.detailSource
            detailSheet.open()
        }
    }
    Connections {
        target: pageModel
        function onDetailChanged() { root.presentDetail() }
    }

    ColumnLayout {
        id: page
        x: 24
        y: 22
        width: root.width - 48
        spacing: 14

        StoreBanner {
            objectName: "storeBanner"
            Layout.fillWidth: true
            visible: pageModel.showsStoreBanner
            text: pageModel.storeBanner
        }
        StoreBanner {
            objectName: "saveBacklogLine"
            Layout.fillWidth: true
            visible: SaveBacklogNotice.shown
            text: SaveBacklogNotice.text
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 14

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 14

                GlassSurface {
                    objectName: "heroCard"
                    Layout.fillWidth: true
                    radius: 16
                    recessed: true
                    HeroCard { width: parent.width; padding: 22; model: pageModel.hero }
                }
                GlassSurface {
                    objectName: "weekCard"
                    Layout.fillWidth: true
                    radius: 16
                    recessed: true
                    WeekCard { width: parent.width; padding: 20; model: pageModel.week }
                }
            }
            ColumnLayout {
                Layout.preferredWidth: 320
                Layout.maximumWidth: 320
                Layout.alignment: Qt.AlignTop
                spacing: 14

                GlassSurface {
                    objectName: "eyeScoreCard"
                    Layout.fillWidth: true
                    radius: 16
                    recessed: true
                    EyeScoreCard { width: parent.width; padding: 18; model: pageModel.eyeScore }
                }
                GlassSurface {
                    objectName: "usageCard"
                    Layout.fillWidth: true
                    radius: 16
                    recessed: true
                    UsageCard { width: parent.width; padding: 18; model: pageModel.usage }
                }
            }
        }
    }
}
