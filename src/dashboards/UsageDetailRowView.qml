pragma ComponentBehavior: Bound
import QtQuick
import QtQml.Models
import QtQuick.Layouts
import QtQuick.Controls.impl as Impl
import QtQuick.Templates as T
import Farlook.Kit

// One row of the usage-detail list: name and mark over a bar, the share, the
// active time and, for an app, its category menu. A rule above every row but
// the first. Reports menu choices; the sheet's model writes them.
Item {
    id: root

    required property int index
    required property string rowId
    required property string name
    required property string mark
    required property real fraction
    required property string shareText
    required property string timeText
    required property string categoryRaw
    required property string categoryTitle
    required property string categorySymbol
    required property bool hasOverride
    property var categoryOptions: []

    readonly property color faceTint: categoryRaw === "other" ? Glass.faint : Glass.accent

    signal categoryChosen(string appId, string category)
    signal resetChosen(string appId)
    // The keyboard reached this row, or Tab (forward) or Shift+Tab asks for
    // the next or previous row: the list keeps only the rows in view, so it
    // brings that row into view before it takes the keyboard.
    signal keyboardArrived()
    signal keyboardStep(bool forward)

    // Gives the keyboard to the row's control; false when it has none.
    function takeKeyboard(reason: int): bool {
        if (!menuButton.visible)
            return false
        menuButton.forceActiveFocus(reason)
        return true
    }

    objectName: "usageRow_" + rowId
    implicitHeight: layout.implicitHeight + 22
    // One entry of the list for a screen reader, named by all it shows.
    Accessible.role: Accessible.ListItem
    Accessible.name: root.name + (root.mark !== "" ? ", " + root.mark : "") + ", " + root.shareText
        + ", " + root.timeText + (root.categoryTitle !== "" ? ", " + root.categoryTitle : "")

    Rectangle {
        width: parent.width
        height: 1
        visible: root.index > 0
        color: Glass.rule
    }

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 11
        anchors.bottomMargin: 11
        spacing: 12

        // The name takes the room the fixed columns leave, so the share,
        // time and menu of every row line up; the bar stays at most 260 wide.
        // It asks for no width of its own and takes any room: a long name's
        // width made the layout shrink every column to fit, the fixed ones too,
        // and a short name's (its column's limit) left room the fixed ones took.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            Layout.maximumWidth: Infinity
            spacing: 5
            // A long name gives way to its mark: both stay in the column.
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                // The name's whole width, rounded up: a layout gives whole pixels,
                // and a text a fraction of a pixel short is drawn cut.
                TextMetrics {
                    id: nameMetrics
                    text: root.name
                    font: nameText.font
                }
                Text {
                    id: nameText
                    Layout.fillWidth: true
                    Layout.maximumWidth: Math.ceil(nameMetrics.advanceWidth) + 1
                    text: root.name
                    textFormat: Text.PlainText
                    // A long domain keeps its ending, the site a person knows it by.
                    elide: root.categoryRaw === "" ? Text.ElideMiddle : Text.ElideRight
                    maximumLineCount: 1
                    font.pointSize: Glass.points(13)
                    font.weight: Font.Medium
                    color: Glass.ink
                }
                Text {
                    objectName: "mark"
                    visible: text !== ""
                    text: root.mark
                    textFormat: Text.PlainText
                    font.family: Glass.monospaceFamily
                    font.pointSize: Glass.points(9)
                    color: Glass.faint
                }
            }
            TrackBar {
                Layout.fillWidth: true
                Layout.maximumWidth: 260
                implicitHeight: 5
                fraction: root.fraction
                tint: Glass.accent
            }
        }
        Item { implicitWidth: 8 }
        Text {
            objectName: "share"
            Layout.preferredWidth: 44
            horizontalAlignment: Text.AlignRight
            text: root.shareText
            textFormat: Text.PlainText
            font.family: Glass.monospaceFamily
            font.pointSize: Glass.points(10.5)
            color: Glass.faint
        }
        Text {
            objectName: "time"
            Layout.preferredWidth: 72
            horizontalAlignment: Text.AlignRight
            text: root.timeText
            textFormat: Text.PlainText
            font.family: Glass.monospaceFamily
            font.pointSize: Glass.points(12)
            font.weight: Font.Medium
            color: Glass.ink
        }
        Item {
            // One width in every row, so the figures line up: room for the longest
            // category with its symbol, clear of the time.
            Layout.preferredWidth: 136
            Layout.fillHeight: true
            visible: root.categoryRaw !== ""
            T.AbstractButton {
                id: menuButton
                objectName: "categoryMenuButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 8
                rightPadding: 8
                topPadding: 4
                bottomPadding: 4
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                focusPolicy: Qt.TabFocus
                Accessible.name: "Category: " + root.categoryTitle
                Accessible.description: root.name
                onActiveFocusChanged: if (activeFocus) root.keyboardArrived()
                // Shift+Tab may come as Tab with Shift held, as Qt Quick reads it.
                Keys.onTabPressed: event => root.keyboardStep(!(event.modifiers & Qt.ShiftModifier))
                Keys.onBacktabPressed: root.keyboardStep(false)
                Keys.onMenuPressed: clicked()
                Keys.onReturnPressed: clicked()
                // A screen reader's press acts like a click.
                Accessible.onPressAction: clicked()
                Keys.onEnterPressed: clicked()
                FocusRing {
                    shown: menuButton.visualFocus
                    innerRadius: 7
                }
                contentItem: Row {
                    spacing: 5
                    Impl.IconImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: root.categorySymbol
                        sourceSize.width: 13
                        sourceSize.height: 13
                        color: root.faceTint
                    }
                    Text {
                        objectName: "categoryFace"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.categoryTitle
                        textFormat: Text.PlainText
                        font.pointSize: Glass.points(11)
                        color: root.faceTint
                    }
                }
                background: Rectangle {
                    radius: 7
                    color: Glass.sunk
                }
                onClicked: root.openMenu()
            }
        }
    }

    // The menu is made the first time it opens: a menu with its entries in
    // every row made each row several times dearer, and a sheet of a year's
    // history opens with dozens of rows.
    property GlassMenu categoryMenu: null
    function openMenu() {
        if (!categoryMenu)
            categoryMenu = menuComponent.createObject(menuButton) as GlassMenu
        categoryMenu.open()
    }

    Component {
        id: menuComponent
        GlassMenu {
            id: menu
            objectName: "categoryMenu"
            // The menu holds the keyboard while open (Up/Down, Return, Escape); closing gives
            // focus back to the button.
            focus: true
            // Opened from the keyboard, the first entry takes it; opened by a click no
            // entry is lit, so none reads as the app's category.
            property bool openedByKeyboard: false
            onOpened: {
                if (!openedByKeyboard)
                    return
                const entries = contentItem.children
                for (let i = 0; i < entries.length; ++i) {
                    const entry = entries[i]
                    if (entry.visible && entry.activeFocusOnTab) {
                        entry.forceActiveFocus(Qt.TabFocusReason)
                        return
                    }
                }
            }
            parent: menuButton
            x: menuButton.width - width
            // Below the button where the window has room for it, else above it, so
            // it never covers the button it came from.
            onAboutToShow: {
                openedByKeyboard = menuButton.visualFocus
                const below = menuButton.mapToItem(null, 0, menuButton.height + 2).y
                y = below + implicitHeight + bottomMargin <= menuButton.Window.height
                    ? menuButton.height + 2 : -implicitHeight - 2
            }

            // A menu takes entries made at run time through insertItem, not from a Repeater.
            Instantiator {
                model: root.categoryOptions
                delegate: GlassMenuItem {
                    required property var modelData
                    objectName: "categoryEntry_" + modelData.value
                    text: modelData.title
                    symbolName: modelData.symbolName
                    onTriggered: root.categoryChosen(root.rowId, modelData.value)
                }
                onObjectAdded: (index, entry) => menu.insertItem(index, entry as GlassMenuItem)
                onObjectRemoved: (index, entry) => menu.removeItem(entry as GlassMenuItem)
            }
            GlassMenuSeparator {
                visible: root.hasOverride
                height: visible ? implicitHeight : 0
            }
            GlassMenuItem {
                objectName: "resetEntry"
                visible: root.hasOverride
                height: visible ? implicitHeight : 0
                text: "Reset to Suggested"
                onTriggered: root.resetChosen(root.rowId)
            }
        }
    }
}
