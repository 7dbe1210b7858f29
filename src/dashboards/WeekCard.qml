pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Farlook.Kit
import Farlook.Dashboards

// The week card: seven columns of screen time (today live, on the right), the
// share of breaks kept under each, the target line and the legend. Heights and
// texts come from the model; the view reports its plot height and the hover.
Item {
    id: root

    property WeekChartModel model
    property real padding: 20

    // Free space above the plot and the room below it for the column labels.
    readonly property real plotTop: 18
    readonly property real plotBottom: 34

    implicitHeight: column.implicitHeight + 2 * padding

    function accentAt(opacity: real): color {
        return Qt.rgba(Glass.accent.r, Glass.accent.g, Glass.accent.b, opacity)
    }

    ColumnLayout {
        id: column
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.alignment: Qt.AlignBaseline
                text: "Screen Time and Breaks Kept"
                font.pointSize: Glass.points(14)
                font.weight: Font.DemiBold
                color: Glass.ink
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "subtitle"
                Layout.alignment: Qt.AlignBaseline
                text: root.model.subtitle
                font.pointSize: Glass.points(12)
                color: root.model.subtitleHighlighted ? Glass.ink : Glass.slate
            }
        }

        RowLayout {
            id: chart
            objectName: "chart"
            Layout.fillWidth: true
            Layout.topMargin: 18
            Layout.preferredHeight: 190
            spacing: 10

            Item {
                objectName: "axis"
                Layout.preferredWidth: 32
                Layout.fillHeight: true
                Repeater {
                    model: root.model.axisLabels
                    Text {
                        required property string modelData
                        required property int index
                        anchors.right: parent.right
                        // Top, middle and bottom of the plot.
                        y: root.plotTop + index * plot.plotHeight / 2 - height / 2
                        text: modelData
                        font.family: Glass.monospaceFamily
                        font.pointSize: Glass.points(9.5)
                        color: Glass.faint
                    }
                }
            }

            Item {
                id: plot
                readonly property real plotHeight: Math.max(0, height - root.plotTop - root.plotBottom)
                Layout.fillWidth: true
                Layout.fillHeight: true
                onPlotHeightChanged: root.model.plotHeight = plotHeight
                Component.onCompleted: root.model.plotHeight = plotHeight

                Repeater {
                    model: 3
                    Rectangle {
                        required property int index
                        width: plot.width
                        height: 1
                        y: root.plotTop + index * (plot.plotHeight - 1) / 2
                        color: Glass.rule
                    }
                }

                Rectangle {
                    objectName: "targetLine"
                    visible: root.model.showsTargetLine
                    // Runs on across the gap to its label beside the plot.
                    width: plot.width + chart.spacing - 4
                    height: 1
                    y: plot.height - root.plotBottom - root.model.targetLineHeight
                    color: Glass.accent
                    opacity: 0.55
                }

                Row {
                    objectName: "bars"
                    anchors.fill: parent
                    spacing: 10
                    // The columns are made once and each reads its day again
                    // when the bars change: today's bar grows every second, and
                    // columns made anew would be laid out again while the
                    // window draws, which asks for a second frame.
                    Repeater {
                        model: root.model.bars.length
                        Item {
                            id: day
                            objectName: "dayColumn"
                            required property int index
                            readonly property var modelData: root.model.bars[index]
                            // Changes only with the hover: a border width set
                            // again to 0 repaints the bar each time.
                            readonly property bool hovered: modelData.isHovered
                            width: (plot.width - 6 * 10) / 7
                            height: plot.height
                            Accessible.role: Accessible.StaticText
                            Accessible.name: modelData.accessibleName
                            Accessible.description: modelData.accessibleDate

                            Rectangle {
                                id: bar
                                objectName: "bar"
                                anchors.horizontalCenter: parent.horizontalCenter
                                anchors.bottom: parent.bottom
                                anchors.bottomMargin: root.plotBottom
                                width: Math.min(34, day.width)
                                height: day.modelData.barHeight
                                visible: height > 0
                                radius: Math.min(6, height / 2)
                                color: root.accentAt(day.modelData.barOpacity)
                                border.width: day.hovered ? 1.5 : 0
                                border.color: Glass.accent
                            }
                            Text {
                                objectName: "timeLabel"
                                anchors.horizontalCenter: parent.horizontalCenter
                                anchors.bottom: bar.top
                                anchors.bottomMargin: 5
                                width: day.width
                                horizontalAlignment: Text.AlignHCenter
                                fontSizeMode: Text.HorizontalFit
                                minimumPointSize: Glass.points(9) * 0.7
                                text: day.modelData.timeLabel
                                font.family: Glass.monospaceFamily
                                font.pointSize: Glass.points(9)
                                font.weight: day.modelData.isToday ? Font.DemiBold : Font.Normal
                                color: Glass[day.modelData.timeTint]
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                y: parent.height - root.plotBottom + 4
                                height: 13
                                text: day.modelData.keptLabel
                                font.family: Glass.monospaceFamily
                                font.pointSize: Glass.points(10.5)
                                font.weight: day.modelData.isToday ? Font.DemiBold : Font.Normal
                                color: Glass[day.modelData.keptTint]
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                anchors.bottom: parent.bottom
                                height: 14
                                text: day.modelData.weekdayLabel
                                font.pointSize: Glass.points(11)
                                font.weight: day.modelData.isToday ? Font.DemiBold : Font.Normal
                                color: day.modelData.isToday ? Glass.ink : Glass.faint
                            }
                            MouseArea {
                                anchors.fill: parent
                                hoverEnabled: true
                                acceptedButtons: Qt.NoButton
                                onEntered: root.model.hoverEntered(day.modelData.dayStart)
                                onExited: root.model.hoverLeft(day.modelData.dayStart)
                            }
                        }
                    }
                }
            }

            // The line's label stands beside the plot, level with the line:
            // above it, today's column (on the trailing side) would cover it
            // whenever today runs past the target.
            Item {
                objectName: "targetGutter"
                visible: root.model.showsTargetLine
                Layout.preferredWidth: targetLabel.implicitWidth
                Layout.fillHeight: true
                Text {
                    id: targetLabel
                    objectName: "targetLabel"
                    y: plot.height - root.plotBottom - root.model.targetLineHeight - height / 2
                    text: "target"
                    font.family: Glass.monospaceFamily
                    font.pointSize: Glass.points(8.5)
                    color: Glass.accent
                    opacity: 0.8
                }
            }
        }

        Row {
            objectName: "legend"
            Layout.topMargin: 14
            spacing: 18
            Row {
                spacing: 6
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 9; height: 9; radius: 2
                    color: root.accentAt(0.45)
                }
                Text { text: "Screen time"; font.pointSize: Glass.points(11); color: Glass.faint }
            }
            Row {
                spacing: 6
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14; height: 1
                    color: root.accentAt(0.6)
                }
                Text {
                    text: root.model.legendTargetLabel
                    font.pointSize: Glass.points(11)
                    color: Glass.faint
                }
            }
            Text { text: "% = breaks kept that day"; font.pointSize: Glass.points(11); color: Glass.faint }
        }
    }
}
