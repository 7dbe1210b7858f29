pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Farlook.Kit
import Farlook.Shell
import Farlook.Dashboards

// The "Breaks" tab: the recorded breaks and pauses of the chosen range in a
// five-column table, the row count with the retention kept, and where the
// history is stored; above them the line shown while it cannot be saved. Its
// model is made afresh each time the tab shows.
Item {
    id: root

    readonly property BreakHistoryModel model: historyModel
    // What the column without a fixed width gets: the table's width less the
    // 18-point side paddings, the 12-point gaps and the fixed columns.
    readonly property real flexibleWidth: {
        const widths = historyModel.columnWidths
        let rest = root.width - 48 - 36 - 12 * (widths.length - 1)
        for (const width of widths)
            rest -= Math.max(0, width)
        return Math.max(0, rest)
    }

    objectName: "BreakHistoryView"

    BreakHistoryModel {
        id: historyModel
    }

    // The range pills and the footnote stay in place; the rows scroll in the
    // table's card under its header row, made only while in view.
    ColumnLayout {
        id: page
        x: 24
        y: 22
        width: root.width - 48
        // As tall as its content, up to the view's height less its margins;
        // only the rows' card gives way.
        height: Math.min(implicitHeight, root.height - 22 - 26)
        spacing: 0

        StoreBanner {
            objectName: "saveBacklogLine"
            Layout.fillWidth: true
            Layout.bottomMargin: 16
            visible: SaveBacklogNotice.shown
            text: SaveBacklogNotice.text
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 16
            spacing: 10
            SegmentedPills {
                objectName: "rangePills"
                accessibleName: "Time range"
                options: historyModel.rangeOptions
                selection: historyModel.range
                onActivated: value => historyModel.chooseRange(value)
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "caption"
                text: historyModel.caption
                textFormat: Text.PlainText
                font.family: Glass.monospaceFamily
                font.pointSize: Glass.points(10.5)
                color: Glass.faint
            }
        }

        GlassSurface {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumHeight: table.implicitHeight
            radius: 16
            recessed: true

            ColumnLayout {
                id: table
                anchors.fill: parent
                spacing: 0

                Item {
                    Layout.fillWidth: true
                    implicitHeight: header.implicitHeight + 22
                    Row {
                        id: header
                        x: 18
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12
                        Repeater {
                            model: historyModel.columnTitles
                            delegate: Eyebrow {
                                required property int index
                                required property string modelData
                                width: historyModel.columnWidths[index] >= 0
                                       ? historyModel.columnWidths[index] : root.flexibleWidth
                                text: modelData
                            }
                        }
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: Glass.rule
                    }
                }

                Text {
                    objectName: "emptyText"
                    Layout.fillWidth: true
                    Layout.margins: 18
                    visible: text !== ""
                    text: historyModel.emptyText
                    textFormat: Text.PlainText
                    font.pointSize: Glass.points(12.5)
                    color: Glass.slate
                }

                ListView {
                    id: rows
                    objectName: "historyRows"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    implicitHeight: contentHeight
                    clip: true
                    model: historyModel.rows
                    boundsBehavior: Flickable.StopAtBounds

                    T.ScrollBar.vertical: T.ScrollBar {
                        id: scrollBar
                        policy: T.ScrollBar.AsNeeded
                        padding: 2
                        contentItem: Rectangle {
                            implicitWidth: 5
                            radius: 2.5
                            color: Glass.faint
                            opacity: scrollBar.size < 1 ? 0.7 : 0
                        }
                    }

                    delegate: BreakHistoryRowView {
                        width: rows.width
                        columnWidths: historyModel.columnWidths
                        flexibleWidth: root.flexibleWidth
                    }
                }
            }
        }

        Text {
            objectName: "footnote"
            Layout.topMargin: 14
            text: historyModel.footnote
            textFormat: Text.PlainText
            font.family: Glass.monospaceFamily
            font.pointSize: Glass.points(10)
            color: Glass.faint
        }
    }
}
