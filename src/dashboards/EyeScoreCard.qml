pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Farlook.Kit
import Farlook.Dashboards

// The eye-score card: the rolling week's score and rating, three meters and
// one piece of advice, all formatted by the model.
Item {
    id: root

    property EyeScoreCardModel model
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
            ColumnLayout {
                Layout.alignment: Qt.AlignBottom
                spacing: 3
                Text {
                    text: "Eye Score"
                    Accessible.name: text
                    font.pointSize: Glass.points(13)
                    font.weight: Font.DemiBold
                    color: Glass.ink
                }
                Text { text: "Rolling 7 days"; font.pointSize: Glass.points(11.5); color: Glass.faint }
            }
            Item { Layout.fillWidth: true }
            Row {
                Layout.alignment: Qt.AlignBottom
                spacing: 6
                Text {
                    id: score
                    objectName: "score"
                    text: root.model.scoreText
                    Accessible.name: text
                    font.family: Glass.monospaceFamily
                    font.pointSize: Glass.points(30)
                    font.weight: Font.DemiBold
                    color: Glass[root.model.scoreTint]
                }
                Text {
                    objectName: "rating"
                    anchors.baseline: score.baseline
                    text: root.model.ratingText
                    Accessible.name: text
                    font.pointSize: Glass.points(12)
                    font.weight: Font.DemiBold
                    color: Glass[root.model.ratingTint]
                }
            }
        }

        // A column, not a ColumnLayout: the meters are made anew with every
        // change, and a layout would read the destroyed ones when sized
        // again before its next polish.
        Column {
            id: meters
            objectName: "meters"
            Layout.fillWidth: true
            Layout.topMargin: 16
            spacing: 11
            Repeater {
                model: root.model.meters
                ColumnLayout {
                    id: meter
                    required property var modelData
                    width: meters.width
                    spacing: 5
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Text {
                            Layout.fillWidth: true
                            text: meter.modelData.label
                            Accessible.name: text
                            elide: Text.ElideRight
                            font.pointSize: Glass.points(11.5)
                            color: Glass.slate
                        }
                        Text {
                            text: meter.modelData.value
                            Accessible.name: text
                            font.family: Glass.monospaceFamily
                            font.pointSize: Glass.points(11.5)
                            color: Glass.slate
                        }
                    }
                    TrackBar {
                        Layout.fillWidth: true
                        fraction: meter.modelData.fraction
                        tint: Glass[meter.modelData.tint]
                    }
                }
            }
        }

        Paragraph {
            objectName: "suggestion"
            Layout.fillWidth: true
            Layout.topMargin: 14
            text: root.model.suggestion
            Accessible.name: text
            wrapMode: Text.Wrap
            lineHeightMode: Text.FixedHeight
            lineHeight: fontMetrics.lineSpacing + 3
            font.pointSize: Glass.points(11.5)
            color: Glass.slate
            FontMetrics { id: fontMetrics; font.pointSize: Glass.points(11.5) }
        }
    }
}
