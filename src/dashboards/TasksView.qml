pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as Controls
import Farlook.Kit
import Farlook.Dashboards

// The task list: the composer, the rows (checkbox, title, badge, credit and a
// context menu), the footer and the two confirmations. Everything shown comes
// from the TaskListModel made with this view; each control asks it for one
// operation.
Item {
    id: root
    objectName: "TasksView"

    readonly property TaskListModel model: taskList

    TaskListModel { id: taskList }

    // The row made for `index`, or null while it is out of view.
    function rowAt(index) {
        return taskView.itemAtIndex(index)
    }

    // Brings the row into view and gives it the keyboard.
    function focusRow(index: int) {
        taskView.currentIndex = index
        taskView.forceActiveFocus(Qt.TabFocusReason)
    }

    // Shift+Tab from below the rows: the last row, or the composer without rows.
    function focusLastRow() {
        if (taskView.count > 0)
            focusRow(taskView.count - 1)
        else
            focusComposer()
    }

    function focusComposer() {
        composerField.forceActiveFocus(Qt.TabFocusReason)
    }

    // Tab past the last row: "Clear Completed…", or what follows it when it is off.
    function focusAfterRows() {
        const next = clearAction.enabled ? clearAction : clearAction.nextItemInFocusChain(true)
        next?.forceActiveFocus(Qt.TabFocusReason)
    }

    // Rows are made in the order they scroll in, not in list order, so the
    // Tab order through them is kept here rather than in the item tree.
    function tabFromRow(index: int, forward: bool) {
        if (forward && index + 1 < taskView.count)
            focusRow(index + 1)
        else if (forward)
            focusAfterRows()
        else if (index > 0)
            focusRow(index - 1)
        else
            focusComposer()
    }

    // The composer and the footer stay in place; the rows scroll in their
    // card between them, made only while in view.
    ColumnLayout {
        id: column
        x: 24
        y: 22
        width: root.width - 48
        // As tall as its content, up to the view's height less its margins;
        // only the rows' card gives way.
        height: Math.min(implicitHeight, root.height - 22 - 26)
        spacing: 14

        GlassSurface {
            objectName: "composer"
            Layout.fillWidth: true
            implicitHeight: composerRow.implicitHeight + 22
            radius: 14
            recessed: true

            // Inside the card's edge: the card's rounded mask would cut a ring outside it.
            FocusRing {
                anchors.margins: 1
                shown: composerField.activeFocus
                innerRadius: 10
            }

            RowLayout {
                id: composerRow
                x: 14
                width: parent.width - 28
                y: 11
                spacing: 12

                DashedSquare { Layout.preferredWidth: 17; Layout.preferredHeight: 17 }

                TextInput {
                    id: composerField
                    objectName: "composerField"
                    Layout.fillWidth: true
                    font.pointSize: Glass.points(13.5)
                    color: Glass.ink
                    clip: true
                    selectByMouse: true
                    activeFocusOnTab: true
                    Accessible.role: Accessible.EditableText
                    Accessible.name: "Add a task"
                    Accessible.description: "Return saves, Escape cancels"
                    onAccepted: {
                        if (taskList.add(text))
                            text = ""
                    }
                    Keys.onEscapePressed: {
                        text = ""
                        focus = false
                    }
                    Keys.onTabPressed: event => {
                        if (event.modifiers & Qt.ShiftModifier)
                            event.accepted = false
                        else if (taskView.count > 0)
                            root.focusRow(0)
                        else
                            root.focusAfterRows()
                    }

                    Text {
                        anchors.fill: parent
                        visible: composerField.text.length === 0
                        text: "Add a task \u2014 return to save, escape to cancel"
                        font: composerField.font
                        color: Glass.faint
                        elide: Text.ElideRight
                    }
                }

                Text {
                    text: "\u23CE"
                    font.family: Glass.monospaceFamily
                    font.pointSize: Glass.points(10)
                    color: Glass.faint
                }
            }
        }

        GlassSurface {
            objectName: "emptyState"
            visible: taskList.isEmpty
            Layout.fillWidth: true
            implicitHeight: emptyColumn.implicitHeight + 40
            radius: 16
            recessed: true

            ColumnLayout {
                id: emptyColumn
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 6

                Text {
                    objectName: "emptyTitle"
                    text: taskList.emptyTitle
                    font.pointSize: Glass.points(15)
                    font.weight: Font.Medium
                    color: Glass.ink
                }
                Paragraph {
                    Layout.fillWidth: true
                    text: "Add one above. Mark a task active and it earns credit each time a work interval finishes."
                    font.pointSize: Glass.points(12.5)
                    color: Glass.slate
                    wrapMode: Text.WordWrap
                }
            }
        }
        GlassSurface {
            objectName: "list"
            visible: !taskList.isEmpty
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: taskView.contentHeight
            Layout.maximumHeight: taskView.contentHeight
            radius: 16
            recessed: true

            // Makes only the rows in view, so thousands of tasks cost what a screenful does.
            // The rows change one by one, so the list keeps its scroll, and its
            // current row, which holds the keyboard, moves with a moved task
            // and passes to the next row when its task is deleted.
            ListView {
                id: taskView
                objectName: "taskRows"
                anchors.fill: parent
                clip: true
                model: taskList.rows
                boundsBehavior: Flickable.StopAtBounds
                keyNavigationEnabled: true
                // A moved task takes the keyboard along, maybe out of view.
                onCurrentIndexChanged: if (activeFocus) positionViewAtIndex(currentIndex, ListView.Contain)
                // A few rows beyond each edge, so Tab finds the next row made.
                cacheBuffer: 240
                Controls.ScrollBar.vertical: Controls.ScrollBar {
                    policy: Controls.ScrollBar.AsNeeded
                }

                delegate: TaskRowView {
                    id: taskRow
                    width: taskView.width
                    isLast: index === taskView.count - 1
                    list: taskList
                    onTabbed: forward => root.tabFromRow(taskRow.index, forward)
                    onDeleteRequested: {
                        taskList.requestDeletion(taskRow.taskId)
                        // Asked from the row's menu, which is closing: back to the
                        // list's current row, this one or, once deleted, the next.
                        taskView.currentIndex = taskRow.index
                        deleteDialog.returnTo = taskView
                        deleteDialog.open()
                    }
                }
            }
        }

        RowLayout {
            objectName: "footer"
            visible: !taskList.isEmpty
            Layout.fillWidth: true
            spacing: 14

            Text {
                objectName: "footerCount"
                text: taskList.footer
                font.pointSize: Glass.points(12.5)
                color: Glass.slate
            }
            Rectangle { implicitWidth: 1; implicitHeight: 12; color: Glass.rule }
            Text {
                objectName: "clearCompletedButton"
                enabled: taskList.hasCompleted
                text: "Clear Completed\u2026"
                font.pointSize: Glass.points(12.5)
                color: Glass.slate
                opacity: enabled ? 1 : 0.45
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: clearDialog.open()
                }
                ActionArea {
                    id: clearAction
                    objectName: "clearCompletedAction"
                    name: "Clear Completed\u2026"
                    ringRadius: 4
                    onActivated: clearDialog.open()
                    Keys.onBacktabPressed: root.focusLastRow()
                    Keys.onTabPressed: event => {
                        if (event.modifiers & Qt.ShiftModifier)
                            root.focusLastRow()
                        else
                            event.accepted = false
                    }
                }
            }
            Item { Layout.fillWidth: true }
            // Its whole width, rounded up: a layout gives whole pixels, and a
            // text a fraction of a pixel short is drawn cut.
            TextMetrics {
                id: noteMetrics
                text: note.text
                font: note.font
            }
            Text {
                id: note
                text: "no reminders, recurrence, subtasks, tags or priorities \u2014 on purpose"
                font.family: Glass.monospaceFamily
                font.pointSize: Glass.points(10)
                color: Glass.faint
                elide: Text.ElideLeft
                Layout.maximumWidth: Math.ceil(noteMetrics.advanceWidth) + 1
                Layout.minimumWidth: 0
                Layout.fillWidth: false
            }
        }
    }

    ConfirmDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        title: taskList.deleteTitle
        onConfirmed: taskList.confirmDeletion()
        onDismissed: {
            taskList.cancelDeletion()
            // The last task went and its list hid: the keyboard goes to the composer.
            if (taskList.isEmpty)
                root.focusComposer()
        }
    }

    ConfirmDialog {
        id: clearDialog
        objectName: "clearDialog"
        title: taskList.clearTitle
        onConfirmed: taskList.clearCompleted()
    }

    // One task: drag handle, checkbox, title, "Active" badge and credit; a
    // click on an open row makes it active, a secondary click opens its menu.
    component TaskRowView: FocusScope {
        id: row
        required property int index
        required property var taskId
        required property string title
        required property bool completed
        required property bool active
        required property string credit
        required property bool hasCredit
        required property string spokenName
        required property TaskListModel list
        property bool isLast: false
        // The row's menu asked to delete this task; the view confirms first.
        signal deleteRequested()
        // Tab or Shift+Tab leaves the row.
        signal tabbed(forward: bool)

        // Opened from the keyboard: under the checkbox.
        function openMenu() {
            rowMenu.popup(rowAction, 0, rowAction.height)
        }

        objectName: "taskRow" + index
        implicitHeight: rowContent.implicitHeight + 26
        // The row holding the keyboard is the list's current row; a removed
        // row (index -1) may hold it until it is gone.
        onActiveFocusChanged: if (activeFocus && index >= 0) ListView.view.currentIndex = index

        // Rounded with the card at its ends: no mask clips it on the software renderer.
        RowFill {
            visible: row.active
            radius: 16
            roundsTop: row.index === 0
            roundsBottom: row.isLast
            color: Qt.alpha(Glass.accent, 0.08)
        }
        Rectangle {
            visible: row.index > 0
            width: parent.width
            height: 1
            color: Glass.rule
        }

        MouseArea {
            objectName: "rowArea"
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onClicked: mouse => {
                if (mouse.button === Qt.RightButton)
                    rowMenu.popup()
                else if (!row.completed)
                    row.list.setActive(row.taskId)
            }
        }

        RowLayout {
            id: rowContent
            x: 16
            y: 13
            width: parent.width - 32
            spacing: 12
            opacity: row.completed ? 0.55 : 1

            Text {
                text: "⠿"
                font.family: Glass.monospaceFamily
                font.pointSize: Glass.points(11)
                color: Glass.faint
                HoverHandler { id: handleHover }
                Controls.ToolTip.visible: handleHover.hovered
                Controls.ToolTip.text: "Drag to reorder"
                Controls.ToolTip.delay: 600
            }

            Item {
                objectName: "checkbox"
                implicitWidth: 17
                implicitHeight: 17

                Rectangle {
                    anchors.fill: parent
                    radius: 5
                    color: row.completed ? Glass.accent : "transparent"
                    border.width: row.completed ? 0 : 1.5
                    border.color: row.active ? Glass.accent : Glass.faint
                }
                Text {
                    anchors.centerIn: parent
                    visible: row.completed
                    text: "✓"
                    font.pointSize: Glass.points(9)
                    font.bold: true
                    color: Glass.onAccent
                }
                Rectangle {
                    anchors.centerIn: parent
                    visible: row.active
                    width: 7
                    height: 7
                    radius: 2
                    color: Glass.accent
                }
                // The row's place in the Tab order: Space marks the task, Return makes it
                // active as a click on the row does, the menu key (or Shift+F10) opens
                // the row's menu. Named with the task's state.
                ActionArea {
                    id: rowAction
                    objectName: "checkboxAction"
                    focus: true
                    name: row.spokenName
                    role: Accessible.CheckBox
                    chosen: row.completed
                    ringRadius: 5
                    returnActivates: false
                    onActivated: row.list.toggle(row.taskId)
                    onReturnActivated: if (!row.completed) row.list.setActive(row.taskId)
                    Keys.onTabPressed: event => row.tabbed(!(event.modifiers & Qt.ShiftModifier))
                    Keys.onBacktabPressed: row.tabbed(false)
                    Keys.onMenuPressed: row.openMenu()
                    Keys.onPressed: event => {
                        if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
                            row.openMenu()
                            event.accepted = true
                        }
                    }
                }
            }

            // The title takes what it needs and gives way to the credit only when
            // the row is too narrow. Measured apart from the Text itself: an elided
            // Text may report its elided width as implicit width once its weight
            // changes, and would then stay cut short.
            TextMetrics {
                id: titleMetrics
                text: row.title
                font: title.font
            }

            Text {
                id: title
                objectName: "taskTitle"
                Layout.fillWidth: true
                Layout.maximumWidth: Math.ceil(titleMetrics.advanceWidth) + 1
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pointSize: Glass.points(13.5)
                font.weight: row.active ? Font.DemiBold : Font.Normal
                font.strikeout: row.completed
                color: Glass.ink
            }

            TypeBadge {
                objectName: "activeBadge"
                visible: row.active
                text: "Active"
                tint: Glass.accent
            }

            Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }

            Text {
                objectName: "credit"
                text: row.credit
                font.family: Glass.monospaceFamily
                font.pointSize: Glass.points(12)
                color: row.hasCredit ? Glass.slate : Glass.faint
            }
        }

        GlassMenu {
            id: rowMenu
            objectName: "rowMenu"
            GlassMenuItem {
                objectName: "activeEntry"
                text: row.active ? "Clear Active Task" : "Make Active"
                visible: !row.completed
                height: visible ? implicitHeight : 0
                onTriggered: row.list.setActive(row.taskId)
            }
            GlassMenuItem {
                objectName: "completeEntry"
                text: row.completed ? "Mark as Open" : "Mark Complete"
                onTriggered: row.list.toggle(row.taskId)
            }
            GlassMenuSeparator {}
            GlassMenuItem {
                objectName: "deleteEntry"
                text: "Delete"
                destructive: true
                onTriggered: row.deleteRequested()
            }
        }
    }

    // The 17-pt dashed square in front of the composer.
    component DashedSquare: Canvas {
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.strokeStyle = Glass.faint
            ctx.lineWidth = 1.5
            ctx.setLineDash([2, 1.33])
            const r = 5, s = 0.75, w = width - 1.5, h = height - 1.5
            ctx.beginPath()
            ctx.roundedRect(s, s, w, h, r, r)
            ctx.stroke()
        }
    }

    // A centred confirmation with a destructive "Delete" and "Cancel".
    // A dialog, so its title names it to a screen reader; the content shows it.
    component ConfirmDialog: Controls.Dialog {
        id: dialog
        header: null
        footer: null
        signal confirmed()
        signal dismissed()

        parent: Controls.Overlay.overlay
        anchors.centerIn: parent
        modal: true
        // Keys go to the dialog while it is open; closing gives focus back where it was.
        focus: true
        padding: 20
        width: 320
        onClosed: dismissed()

        // Where the keyboard goes when the dialog closes; by default the control
        // that had it when the dialog opened.
        property alias returnTo: keyboardReturn.opener
        KeyboardReturn { id: keyboardReturn; popup: dialog }

        background: SheetBackground {}
        Controls.Overlay.modal: Rectangle {
            color: Qt.rgba(0, 0, 0, Theme.dark ? 0.45 : 0.25)
        }

        contentItem: ColumnLayout {
            spacing: 8
            Paragraph {
                objectName: "dialogTitle"
                Layout.fillWidth: true
                text: dialog.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pointSize: Glass.points(13.5)
                font.weight: Font.DemiBold
                color: Glass.ink
            }
            Text {
                text: "This can't be undone."
                font.pointSize: Glass.points(12)
                color: Glass.slate
            }
            RowLayout {
                Layout.topMargin: 10
                Layout.alignment: Qt.AlignRight
                spacing: 8
                SecondaryActionStyle {
                    objectName: "cancelButton"
                    radius: 11
                    text: "Cancel"
                    onClicked: dialog.close()
                }
                DangerActionStyle {
                    objectName: "confirmButton"
                    text: "Delete"
                    onClicked: {
                        dialog.confirmed()
                        dialog.close()
                    }
                }
            }
        }
    }
}
