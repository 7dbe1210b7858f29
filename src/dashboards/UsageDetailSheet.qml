import QtQuick
import QtQuick.Templates as T
import Farlook.Kit
import Farlook.Dashboards

// The usage-detail sheet over the main window: where screen time went, per
// app or per website. The opener sets `source` ("apps" or "websites") and
// calls open(); each presentation starts afresh (its content is built by a
// Loader while the sheet is open) and "Done" closes it.
T.Popup {
    id: root

    property string source: "apps"
    // The shown presentation's model; null while closed.
    readonly property UsageDetailModel model: (content.item as UsageDetailContent)?.model ?? null

    objectName: "usageDetailSheet"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: T.Popup.CloseOnEscape
    padding: 0
    width: 620
    height: 560

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.25)
    }

    background: Rectangle {
        radius: 14
        color: Glass.glass
        border.color: Glass.hairline
    }

    contentItem: Loader {
        id: content
        active: root.opened || root.visible
        sourceComponent: UsageDetailContent {
            initialSource: root.source
            onDoneClicked: root.close()
        }
    }
}
