import QtQuick
import QtQuick.Templates as T
import Farlook.Kit
import Farlook.Dashboards

// The usage-detail sheet over the main window: where screen time went, per
// app or per website. The opener sets `source` ("apps" or "websites") and
// calls open(); each presentation starts afresh (its content is made when the
// sheet is about to show and dropped when it has closed) and "Done" closes it.
// A dialog rather than a plain popup: its title is its name to a screen reader.
T.Dialog {
    id: root

    property string source: "apps"
    // The shown presentation's model; null while closed.
    readonly property UsageDetailModel model: (content.item as UsageDetailContent)?.model ?? null

    objectName: "usageDetailSheet"
    title: "Usage Detail"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    // Keys go to the sheet while it is open; closing gives focus back where it was.
    focus: true
    closePolicy: T.Popup.CloseOnEscape
    padding: 0
    // Its own size where the window has room; in a window at its minimum
    // height it keeps a margin rather than touch the window's edges.
    width: parent ? Math.min(620, parent.width - 2 * edgeMargin) : 620
    height: parent ? Math.min(560, parent.height - 2 * edgeMargin) : 560
    readonly property real edgeMargin: 16

    // Popup content is created late, outside this file's context, so the
    // content is made by URL with its first source as an initial property.
    onAboutToShow: content.setSource(Qt.resolvedUrl("UsageDetailContent.qml"),
                                     {initialSource: root.source})
    onClosed: content.source = ""

    // The glass is laid on the wallpaper's colour so the page behind the
    // sheet does not show through its rows; the page itself is dimmed.
    background: Rectangle {
        radius: 14
        color: Glass.wallpaper2
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Glass.glass
            border.color: Glass.hairline
        }
    }
    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, Theme.dark ? 0.45 : 0.25)
    }

    KeyboardReturn { popup: root }

    Loader {
        id: content
        anchors.fill: parent
    }

    Connections {
        target: content.item as UsageDetailContent
        function onDoneClicked() { root.close() }
    }
}
