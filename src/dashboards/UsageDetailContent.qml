pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.impl as Impl
import QtQuick.Templates as T
import Farlook.Kit
import Farlook.Dashboards

// The sheet's content: header, filters, the list and the footer, for one
// presentation. Everything shown comes ready from the model.
Item {
    id: root

    property string initialSource: "apps"
    readonly property UsageDetailModel model: session.model

    signal doneClicked()

    UsageDetailSession {
        id: session
        initialSource: root.initialSource
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        visible: root.model !== null

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 16
            Layout.bottomMargin: 16
            spacing: 8

            ColumnLayout {
                spacing: 3
                Text {
                    text: "Usage Detail"
                    textFormat: Text.PlainText
                    font.pointSize: Glass.points(16)
                    font.weight: Font.DemiBold
                    color: Glass.ink
                }
                Text {
                    objectName: "summaryLine"
                    text: root.model ? root.model.summaryLine : ""
                    textFormat: Text.PlainText
                    font.pointSize: Glass.points(12.5)
                    color: Glass.slate
                }
            }
            Item { Layout.fillWidth: true }
            PrimaryActionStyle {
                objectName: "doneButton"
                text: "Done"
                radius: 11
                onClicked: root.doneClicked()
            }
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Glass.rule }

        ColumnLayout {
            id: filters
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            spacing: 10

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                SegmentedPills {
                    objectName: "sourcePills"
                    accessibleName: "Apps or sites"
                    options: root.model ? root.model.sourceOptions : []
                    selection: root.model ? root.model.source : ""
                    onActivated: value => root.model.chooseSource(value)
                }
                Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
                SegmentedPills {
                    objectName: "rangePills"
                    accessibleName: "Time range"
                    options: root.model ? root.model.rangeOptions : []
                    selection: root.model ? root.model.range : ""
                    onActivated: value => root.model.chooseRange(value)
                }
            }

            // Chips wrap onto a second line when all six categories have apps:
            // in one line they were wider than the sheet and pushed it apart.
            // The lines come out even, no chip alone on the last.
            EvenFlow {
                objectName: "chipRow"
                room: filters.width
                visible: root.model !== null && root.model.showsChips
                spacing: 6
                Repeater {
                    model: root.model ? root.model.chips : null
                    // Radio buttons, so a screen reader hears which one is chosen: the
                    // button's own checked state is what it reports.
                    delegate: T.RadioButton {
                        id: chip
                        required property string category
                        required property string label
                        required property string symbolName
                        required property int count
                        required property bool chosen
                        readonly property color tint: chosen ? Glass.onAccent : Glass.slate

                        objectName: "chip_" + (category === "" ? "all" : category)
                        leftPadding: 9
                        rightPadding: 9
                        topPadding: 5
                        bottomPadding: 5
                        implicitWidth: implicitContentWidth + leftPadding + rightPadding
                        implicitHeight: implicitContentHeight + topPadding + bottomPadding
                        focusPolicy: Qt.TabFocus
                        checked: chip.chosen
                        Accessible.name: chip.label + ", " + chip.count
                        Keys.onReturnPressed: clicked()
                        // A screen reader's press acts like a click.
                        Accessible.onPressAction: clicked()
                        Keys.onEnterPressed: clicked()
                        FocusRing {
                            shown: chip.visualFocus
                            innerRadius: 7
                        }
                        contentItem: Row {
                            spacing: 5
                            Impl.IconImage {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: chip.symbolName !== ""
                                name: chip.symbolName
                                sourceSize.width: 12
                                sourceSize.height: 12
                                color: chip.tint
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.label
                                textFormat: Text.PlainText
                                font.pointSize: Glass.points(11.5)
                                font.weight: chip.chosen ? Font.DemiBold : Font.Normal
                                color: chip.tint
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.count
                                textFormat: Text.PlainText
                                font.family: Glass.monospaceFamily
                                font.pointSize: Glass.points(9.5)
                                color: chip.chosen ? Glass.onAccent : Glass.faint
                            }
                        }
                        background: Rectangle {
                            radius: height / 2
                            color: chip.chosen ? Glass.accent : Glass.sunk
                        }
                        onClicked: root.model.chooseCategory(chip.category)
                    }
                }
            }
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Glass.rule }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Paragraph {
                objectName: "placeholder"
                anchors.fill: parent
                anchors.leftMargin: 40
                anchors.rightMargin: 40
                visible: text !== ""
                text: root.model ? root.model.placeholder : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pointSize: Glass.points(12.5)
                color: Glass.slate
            }

            // Only the rows in view (and a screenful either side) are made, so
            // thousands of sites open as fast as a few.
            ListView {
                id: rowList
                objectName: "usageRows"
                anchors.fill: parent
                clip: true
                visible: root.model !== null && root.model.placeholder === ""
                boundsBehavior: Flickable.StopAtBounds
                model: root.model ? root.model.rows : null
                delegate: UsageDetailRowView {
                    id: row
                    width: ListView.view.width
                    categoryOptions: root.model.categoryOptions
                    onCategoryChosen: (appId, category) => root.model.assignCategory(appId, category)
                    onResetChosen: appId => root.model.resetCategory(appId)
                    onKeyboardArrived: rowList.positionViewAtIndex(row.index, ListView.Contain)
                    onKeyboardStep: forward => rowList.stepKeyboard(row.index, forward)
                }
                // Tab walks the rows one by one: the next row may not have been
                // made yet, so it is brought into view first. Past either end
                // the keyboard leaves the list as Tab would.
                function stepKeyboard(from: int, forward: bool) {
                    const to = from + (forward ? 1 : -1)
                    if (to >= 0 && to < count) {
                        positionViewAtIndex(to, ListView.Contain)
                        const next = itemAtIndex(to) as UsageDetailRowView
                        if (next && next.takeKeyboard(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason))
                            return
                    }
                    // Looking back from the list itself, or on from what follows it.
                    const beside = (forward ? footer : rowList).nextItemInFocusChain(forward)
                    beside?.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                }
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
            }
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Glass.rule }

        RowLayout {
            id: footer
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 8
            // Both texts wrap rather than lose their ends: together they are
            // wider than the sheet in a monospaced face.
            Paragraph {
                objectName: "footerLeading"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: root.model ? root.model.footerLeading : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Glass.monospaceFamily
                font.pointSize: Glass.points(10)
                color: Glass.faint
            }
            Paragraph {
                objectName: "footerTrailing"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                horizontalAlignment: Text.AlignRight
                wrapMode: Text.Wrap
                text: root.model ? root.model.footerTrailing : ""
                textFormat: Text.PlainText
                font.family: Glass.monospaceFamily
                font.pointSize: Glass.points(10)
                color: Glass.faint
            }
        }
    }
}
