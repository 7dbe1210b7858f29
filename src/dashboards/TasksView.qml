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

    // The task whose row had the keyboard when the rows were made anew, and its place.
    property var keyboardTask: null

    function settleKeyboard() {
        const lost = keyboardTask
        keyboardTask = null
        if (!lost || taskRepeater.count === 0) {
            if (lost)
                composerField.forceActiveFocus(Qt.TabFocusReason)
            return
        }
        let target = taskRepeater.itemAt(Math.min(lost.index, taskRepeater.count - 1))
        for (let i = 0; i < taskRepeater.count; ++i) {
            if (taskRepeater.itemAt(i).taskId === lost.taskId)
                target = taskRepeater.itemAt(i)
        }
        target.keyboardHome.forceActiveFocus(Qt.TabFocusReason)
    }

    Controls.ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        contentHeight: column.implicitHeight + 22
        Controls.ScrollBar.vertical.policy: Controls.ScrollBar.AsNeeded

        ColumnLayout {
            id: column
            width: scroll.availableWidth - 48
            x: 24
            y: 22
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
                    Text {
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
                implicitHeight: listColumn.implicitHeight
                radius: 16
                recessed: true

                Column {
                    id: listColumn
                    width: parent.width

                    Repeater {
                        id: taskRepeater
                        model: taskList.rows
                        // The rows are made anew when the list changes order (a completed
                        // task moves down) or loses a row: the keyboard follows its task,
                        // or stays at its place in the list when the task has gone.
                        onItemRemoved: (index, item) => {
                            const removed = item as Item
                            if (removed.keyboardHome.activeFocus) {
                                root.keyboardTask = {taskId: removed.taskId, index: index}
                                Qt.callLater(root.settleKeyboard)
                            }
                        }
                        delegate: TaskRowView {
                            id: taskRow
                            width: listColumn.width
                            isLast: index === taskRepeater.count - 1
                            list: taskList
                            onDeleteRequested: {
                                taskList.requestDeletion(taskRow.taskId)
                                // Asked from the row's menu, which is closing: back to the row.
                                deleteDialog.returnTo = taskRow.keyboardHome
                                deleteDialog.open()
                            }
                        }
                    }
                }
            }

            RowLayout {
                objectName: "footer"
                visible: !taskList.isEmpty
                Layout.fillWidth: true
                Layout.bottomMargin: 26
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
                        objectName: "clearCompletedAction"
                        name: "Clear Completed\u2026"
                        ringRadius: 4
                        onActivated: clearDialog.open()
                    }
                }
                Item { Layout.fillWidth: true }
                Text {
                    text: "no reminders, recurrence, subtasks, tags or priorities \u2014 on purpose"
                    font.family: Glass.monospaceFamily
                    font.pointSize: Glass.points(10)
                    color: Glass.faint
                    elide: Text.ElideLeft
                    Layout.maximumWidth: implicitWidth
                    Layout.minimumWidth: 0
                    Layout.fillWidth: false
                }
            }
        }
    }

    ConfirmDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        title: taskList.deleteTitle
        onConfirmed: taskList.confirmDeletion()
        onDismissed: taskList.cancelDeletion()
    }

    ConfirmDialog {
        id: clearDialog
        objectName: "clearDialog"
        title: taskList.clearTitle
        onConfirmed: taskList.clearCompleted()
    }

    // One task: drag handle, checkbox, title, "Active" badge and credit; a
    // click on an open row makes it active, a secondary click opens its menu.
    component TaskRowView: Item {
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

        // Opened from the keyboard: under the checkbox.
        function openMenu() {
            rowMenu.popup(rowAction, 0, rowAction.height)
        }
        // The row's place in the Tab order.
        readonly property Item keyboardHome: rowAction

        objectName: "taskRow" + index
        implicitHeight: rowContent.implicitHeight + 26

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
                    name: row.spokenName
                    role: Accessible.CheckBox
                    chosen: row.completed
                    ringRadius: 5
                    returnActivates: false
                    onActivated: row.list.toggle(row.taskId)
                    onReturnActivated: if (!row.completed) row.list.setActive(row.taskId)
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
    component ConfirmDialog: Controls.Popup {
        id: dialog
        property string title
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
            Text {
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
