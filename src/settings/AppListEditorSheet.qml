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
Controls.Dialog {
    id: sheet

    property AppListEditorModel editor
    // The sheet closed; the opener drops the editor.
    signal dismissed()

    // A dialog, so its title names it to a screen reader; the content shows it.
    title: editor ? editor.title : ""
    header: null
    footer: null
    parent: Controls.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    // Keys go to the sheet while it is open; closing gives focus back where it was.
    focus: true
    width: 460
    // Never taller than the window: the lists give up height, so the actions
    // stay in view.
    height: Math.min(implicitHeight, parent ? parent.height - 32 : implicitHeight)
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
        Paragraph {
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
        AppRows {
            id: listedApps
            objectName: "listedApps"
            visible: !noAppsYet.visible
            tallest: 220
            Accessible.name: "Apps on the list"
            model: sheet.editor ? sheet.editor.listed : null
            delegate: listedRow
        }
        Component {
            id: listedRow
            AppListRow {
                id: listed
                required property string bundleID
                required property string name

                keyboardTarget: removeMark.keyboardTarget
                objectName: "listed-" + bundleID
                width: ListView.view.width
                implicitHeight: line.implicitHeight + 17

                RowLayout {
                    id: line
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.rightMargin: listedApps.barRoom
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.verticalCenterOffset: -0.5
                    spacing: 10
                    // A long name and a long id share the row; both give up
                    // width, the name least, so the id keeps a few letters and
                    // the remove mark its place. A short name leaves the rest
                    // to the id.
                    // Whole widths, rounded up: a layout gives whole pixels, and a
                    // text a fraction of a pixel short is drawn cut.
                    TextMetrics {
                        id: nameMetrics
                        text: listed.name
                        font: nameText.font
                    }
                    TextMetrics {
                        id: idMetrics
                        text: listed.bundleID
                        font: idText.font
                    }
                    Text {
                        id: nameText
                        readonly property real whole: Math.ceil(nameMetrics.advanceWidth) + 1
                        Layout.fillWidth: true
                        Layout.maximumWidth: whole
                        Layout.minimumWidth: Math.min(whole, 80)
                        text: listed.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pointSize: Glass.points(13)
                        color: Glass.ink
                    }
                    Text {
                        id: idText
                        readonly property real whole: Math.ceil(idMetrics.advanceWidth) + 1
                        Layout.fillWidth: true
                        Layout.preferredWidth: Math.min(whole, 120)
                        Layout.minimumWidth: Math.min(whole, 60)
                        text: listed.bundleID
                        textFormat: Text.PlainText
                        // Ids of one maker share their start; the end tells them apart.
                        elide: Text.ElideMiddle
                        font.pointSize: Glass.points(10)
                        font.family: Glass.monospaceFamily
                        color: Glass.faint
                    }
                    AppListMark {
                        id: removeMark
                        objectName: "remove-" + listed.bundleID
                        sign: "minus"
                        filled: true
                        tint: Glass.slate
                        // Packagings of one app share its name: the id tells their rows apart.
                        name: "Remove " + listed.name + " (" + listed.bundleID + ")"
                        list: listedApps
                        row: listed.index
                        onActivated: {
                            const held = listed.activeFocus
                            sheet.editor.remove(listed.bundleID)
                            // Taken at once, not at the next frame: the keyboard is on
                            // the next row before the next key, never on the row that went.
                            listedApps.forceLayout()
                            // The last app left and its list hid: the keyboard goes on.
                            if (held && sheet.editor.listed.count === 0)
                                sheet.focusAfter(listedApps, -1)
                        }
                        onStepped: forward => forward ? sheet.focusAfter(listedApps, listed.index)
                                                      : sheet.focusBefore(listedApps, listed.index)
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
        AppRows {
            id: runningApps
            objectName: "runningApps"
            visible: sheet.editor !== null && sheet.editor.running.count > 0
            tallest: 180
            Accessible.name: "Running apps to add"
            model: sheet.editor ? sheet.editor.running : null
            delegate: runningRow
        }
        Component {
            id: runningRow
            AppListRow {
                id: running
                required property string bundleID
                required property string name

                keyboardTarget: addMark.keyboardTarget
                objectName: "add-" + bundleID + "-" + index
                width: ListView.view.width
                implicitHeight: choice.implicitHeight + 14

                // The whole row takes clicks.
                MouseArea {
                    anchors.fill: parent
                    onClicked: sheet.editor.add(running.bundleID)
                }

                RowLayout {
                    id: choice
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.rightMargin: runningApps.barRoom
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    AppListMark {
                        id: addMark
                        sign: "plus"
                        tint: Glass.accent
                        name: "Add " + running.name + " (" + running.bundleID + ")"
                        list: runningApps
                        row: running.index
                        onActivated: {
                            const held = running.activeFocus
                            sheet.editor.add(running.bundleID)
                            runningApps.forceLayout()
                            if (held && sheet.editor.running.count === 0)
                                sheet.focusAfter(runningApps, runningApps.count)
                        }
                        onStepped: forward => forward ? sheet.focusAfter(runningApps, running.index)
                                                      : sheet.focusBefore(runningApps, running.index)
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
                id: restoreDefaults
                objectName: "restoreDefaults"
                radius: 11
                text: "Restore Defaults"
                onClicked: sheet.editor.restoreDefaults()
                Keys.onBacktabPressed: sheet.focusBefore(runningApps, runningApps.count)
            }
            Item {
                Layout.fillWidth: true
            }
            PrimaryActionStyle {
                id: doneButton
                objectName: "done"
                radius: 11
                text: "Done"
                onClicked: sheet.close()
                Keys.onTabPressed: sheet.focusAfter(null, -1)
            }
        }
    }

    // Tab and Backtab walk the rows of both lists in order, also rows out of
    // view, which the lists do not build: the keyboard goes to row `row` of
    // `list`, scrolled into view, or to what follows or precedes the list.
    // Done and Restore Defaults close the ring.
    function focusRow(list: AppRows, row: int): bool {
        if (!list.visible || row < 0 || row >= list.count)
            return false
        list.positionViewAtIndex(row, ListView.Contain)
        const item = list.itemAtIndex(row) as AppListRow
        if (!item)
            return false
        item.takeKeyboard()
        return true
    }

    // From `row` of `list` (null: from Done) to the next row or control.
    function focusAfter(list: AppRows, row: int) {
        const moved = list === runningApps
                   ? focusRow(runningApps, row + 1)
                   : focusRow(listedApps, list === null ? 0 : row + 1) || focusRow(runningApps, 0)
        if (!moved)
            restoreDefaults.forceActiveFocus(Qt.TabFocusReason)
    }

    // From `row` of `list` to the row or control before it.
    function focusBefore(list: AppRows, row: int) {
        const moved = list === runningApps
                   ? focusRow(runningApps, row - 1) || focusRow(listedApps, listedApps.count - 1)
                   : focusRow(listedApps, row - 1)
        if (!moved)
            doneButton.forceActiveFocus(Qt.TabFocusReason)
    }

    // One of the two lists: only the rows in view are built, and it gives up
    // height down to about three rows when the window is short, so the actions
    // below stay in view. The rows change one by one: the list keeps its
    // scroll, and its current row, which holds the keyboard, passes to the
    // row after a removed or added app (the one before at the end).
    component AppRows: ListView {
        id: rows
        property real tallest
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: Math.min(contentHeight, tallest)
        Layout.maximumHeight: Layout.preferredHeight
        // About three rows: a short list keeps all of its rows, a long one scrolls.
        Layout.minimumHeight: Math.min(contentHeight, 100)
        clip: true
        cacheBuffer: 0
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: true
        Accessible.role: Accessible.List
        readonly property bool scrolls: contentHeight > height + 0.5
        // What the rows leave free along the right edge: the scroll bar lies
        // there while it is shown, and the names end clear of it.
        readonly property real barRoom: scrolls ? bar.width + 6 : 0
        // Shown whenever rows lie out of view, so it is plain that the list scrolls.
        Controls.ScrollBar.vertical: Controls.ScrollBar {
            id: bar
            policy: rows.scrolls ? Controls.ScrollBar.AlwaysOn : Controls.ScrollBar.AlwaysOff
        }
    }
}
