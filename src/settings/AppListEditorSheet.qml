pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as Controls
import Farlook.Kit
import Farlook.Settings

// The app-list editor of one smart-pause detector, as a sheet over the
// settings window: the listed apps with their ids and a remove button each,
// the running apps not on the list to add, "Restore Defaults" and "Done".
// Every change is stored at once by the editor; closing in any way (Done,
// Escape, a click outside) only closes. Shown while `editor` is set.
Controls.Popup {
    id: sheet

    property AppListEditorModel editor
    // The sheet closed; the opener drops the editor.
    signal dismissed()

    parent: Controls.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    // Keys go to the sheet while it is open; closing gives focus back where it was.
    focus: true
    width: 460
    padding: 24
    onEditorChanged: editor ? open() : close()
    onClosed: dismissed()

    KeyboardReturn { popup: sheet }

    background: SheetBackground {}
    Controls.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.25)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Text {
            objectName: "sheetTitle"
            text: sheet.editor ? sheet.editor.title : ""
            textFormat: Text.PlainText
            font.pointSize: Glass.points(16)
            font.weight: Font.DemiBold
            color: Glass.ink
        }
        Text {
            Layout.topMargin: 3
            Layout.bottomMargin: 16
            Layout.fillWidth: true
            text: sheet.editor ? sheet.editor.explanation : ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pointSize: Glass.points(12.5)
            color: Glass.slate
        }

        Text {
            id: noAppsYet
            objectName: "noAppsYet"
            visible: !sheet.editor || sheet.editor.listed.count === 0
            Layout.topMargin: 10
            Layout.bottomMargin: 10
            text: "No apps yet."
            font.pointSize: Glass.points(12.5)
            color: Glass.faint
        }
        Flickable {
            id: listedApps
            objectName: "listedApps"
            visible: !noAppsYet.visible
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 220)
            contentHeight: listedColumn.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Controls.ScrollBar.vertical: Controls.ScrollBar {}
            Column {
                id: listedColumn
                width: listedApps.width
                Repeater {
                    model: sheet.editor ? sheet.editor.listed : null
                    delegate: listedRow
                }
            }
        }
        Component {
            id: listedRow
            Item {
                id: listed
                required property string bundleID
                required property string name

                objectName: "listed-" + bundleID
                width: listedColumn.width
                implicitHeight: line.implicitHeight + 17

                RowLayout {
                    id: line
                    anchors.left: parent.left
                    anchors.right: parent.right
                    // Clear of the scroll bar along the right edge.
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.verticalCenterOffset: -0.5
                    spacing: 10
                    Text {
                        text: listed.name
                        textFormat: Text.PlainText
                        font.pointSize: Glass.points(13)
                        color: Glass.ink
                    }
                    Text {
                        Layout.fillWidth: true
                        text: listed.bundleID
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pointSize: Glass.points(10)
                        font.family: Glass.monospaceFamily
                        color: Glass.faint
                    }
                    CircleSymbol {
                        objectName: "remove-" + listed.bundleID
                        sign: "minus"
                        filled: true
                        tint: Glass.slate
                        name: "Remove " + listed.name
                        onActivated: sheet.editor.remove(listed.bundleID)
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Glass.rule
                }
            }
        }

        Eyebrow {
            Layout.topMargin: 16
            Layout.bottomMargin: 8
            text: "Add a running app"
        }
        Text {
            objectName: "allListed"
            visible: !sheet.editor || sheet.editor.running.count === 0
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            text: "Everything running is already listed."
            font.pointSize: Glass.points(12.5)
            color: Glass.faint
        }
        Flickable {
            id: runningApps
            objectName: "runningApps"
            visible: sheet.editor !== null && sheet.editor.running.count > 0
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 180)
            contentHeight: runningColumn.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Controls.ScrollBar.vertical: Controls.ScrollBar {}
            Column {
                id: runningColumn
                width: runningApps.width
                Repeater {
                    model: sheet.editor ? sheet.editor.running : null
                    delegate: runningRow
                }
            }
        }
        Component {
            id: runningRow
            MouseArea {
                id: running
                required property string bundleID
                required property string name
                required property int index

                objectName: "add-" + bundleID + "-" + index
                width: runningColumn.width
                implicitHeight: choice.implicitHeight + 14
                onClicked: sheet.editor.add(bundleID)

                RowLayout {
                    id: choice
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    CircleSymbol {
                        sign: "plus"
                        tint: Glass.accent
                        name: "Add " + running.name
                        onActivated: sheet.editor.add(running.bundleID)
                    }
                    Text {
                        Layout.fillWidth: true
                        text: running.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pointSize: Glass.points(13)
                        color: Glass.ink
                    }
                }
            }
        }

        RowLayout {
            Layout.topMargin: 18
            Layout.fillWidth: true
            SecondaryActionStyle {
                objectName: "restoreDefaults"
                radius: 11
                text: "Restore Defaults"
                onClicked: sheet.editor.restoreDefaults()
            }
            Item {
                Layout.fillWidth: true
            }
            PrimaryActionStyle {
                objectName: "done"
                radius: 11
                text: "Done"
                onClicked: sheet.close()
            }
        }
    }

    // A small round add or remove mark that takes clicks, Space and Enter.
    component CircleSymbol: Item {
        id: symbol
        property string sign
        property bool filled: false
        property color tint
        // What the mark does, for assistive technology: "Add Firefox".
        property string name
        signal activated()

        implicitWidth: 16
        implicitHeight: 16
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: symbol.filled ? symbol.tint : "transparent"
            border.width: symbol.filled ? 0 : 1.5
            border.color: symbol.tint
        }
        Rectangle {
            anchors.centerIn: parent
            width: 8
            height: 1.5
            color: symbol.filled ? Glass.glass : symbol.tint
        }
        Rectangle {
            visible: symbol.sign === "plus"
            anchors.centerIn: parent
            width: 1.5
            height: 8
            color: symbol.tint
        }
        ActionArea {
            name: symbol.name
            ringRadius: symbol.width / 2
            onActivated: symbol.activated()
        }
    }
}
