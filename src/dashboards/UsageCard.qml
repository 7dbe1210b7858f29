pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Farlook.Kit
import Farlook.Dashboards

// The usage card: today's four largest apps or websites from the page's last
// load, switched by the pills, with "See All" asking for the usage detail.
Item {
    id: root

    property UsageCardModel model
    property real padding: 18

    implicitHeight: column.implicitHeight + 2 * padding

    ColumnLayout {
        id: column
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 13
            Text {
                objectName: "usageTitle"
                text: root.model.title
                Accessible.name: text
                font.pointSize: Glass.points(13)
                font.weight: Font.DemiBold
                color: Glass.ink
            }
            Item { Layout.fillWidth: true }
            SegmentedPills {
                objectName: "sourcePills"
                accessibleName: "Apps or sites"
                options: [{ value: "apps", label: "Apps" }, { value: "websites", label: "Sites" }]
                selection: root.model.source
                accentSelection: false
                onActivated: value => root.model.chooseSource(value)
            }
            Text {
                objectName: "seeAll"
                text: "See All"
                font.pointSize: Glass.points(11.5)
                font.weight: Font.Medium
                color: Glass.accent
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -4
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.model.seeAll()
                }
                ActionArea {
                    objectName: "seeAllAction"
                    name: "See All"
                    ringRadius: 4
                    onActivated: root.model.seeAll()
                }
            }
        }

        Paragraph {
            objectName: "emptyNote"
            Layout.fillWidth: true
            visible: root.model.isEmpty
            text: root.model.emptyNote
            Accessible.name: text
            wrapMode: Text.Wrap
            font.pointSize: Glass.points(12.5)
            color: Glass.slate
        }

        // A column, not a ColumnLayout: the rows are made anew when the
        // usage changes, and a layout would read the destroyed ones when
        // sized again before its next polish.
        Column {
            id: usageRows
            objectName: "usageRows"
            Layout.fillWidth: true
            visible: !root.model.isEmpty
            spacing: 11
            Repeater {
                model: root.model.rows
                ColumnLayout {
                    id: usageRow
                    required property string name
                    required property string timeText
                    required property real fraction
                    width: usageRows.width
                    spacing: 5
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Text {
                            Layout.fillWidth: true
                            text: usageRow.name
                            textFormat: Text.PlainText
                            Accessible.name: text
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pointSize: Glass.points(12.5)
                            color: Glass.ink
                        }
                        Text {
                            text: usageRow.timeText
                            Accessible.name: text
                            font.family: Glass.monospaceFamily
                            font.pointSize: Glass.points(12)
                            color: Glass.slate
                        }
                    }
                    TrackBar {
                        Layout.fillWidth: true
                        fraction: usageRow.fraction
                    }
                }
            }
        }

        Paragraph {
            objectName: "footnote"
            Layout.fillWidth: true
            Layout.topMargin: 13
            text: root.model.footnote
            wrapMode: Text.Wrap
            lineHeightMode: Text.FixedHeight
            lineHeight: footnoteMetrics.lineSpacing + 3
            font.pointSize: Glass.points(11)
            color: Glass.faint
            FontMetrics { id: footnoteMetrics; font.pointSize: Glass.points(11) }
        }
    }
}
