import QtQuick
import QtQuick.Controls
import Qt.labs.qmlmodels
import Qivra.Editor

// The editor's left column: Show All Items, Universal, the contexts grouped
// by type, the six auxiliary areas, and the footer that adds and deletes
// contexts. Selection, groups and rows all live in the view model.
Pane {
    id: sidebar

    required property var editor

    padding: 0

    // The symbols' tints, encoded once for every row's symbol address: on a
    // row, on the highlighted row, and of the chevrons and gears.
    readonly property string symbolTint: encodeURIComponent(palette.highlight)
    readonly property string highlightedSymbolTint: encodeURIComponent(palette.highlightedText)
    readonly property string quietTint: encodeURIComponent(palette.placeholderText)

    // An entry of the sidebar: its highlight, symbol and title, drawn with
    // its second line (`secondText`) by the row itself; a row with a gear
    // keeps its title clear of it (`rightPadding`).
    component EntryRow: RowLines {
        id: row

        required property string title
        required property string rowIcon
        required property string key
        required property string tooltip
        required property int group
        required property bool isContext
        readonly property string kind: "entry"
        readonly property bool highlighted: key === sidebar.editor.selectedSidebarKey
        function activate() { sidebar.editor.selectedSidebarKey = key }

        objectName: "sidebarRow:" + key
        width: list.width
        height: 28
        // Clear unless highlighted: the list's ground shows through.
        fillColor: highlighted ? sidebar.palette.highlight : "transparent"
        leftPadding: rowSymbol.x + rowSymbol.width + 6
        rightPadding: 6
        centred: true
        spacing: 1
        text: title
        font.pixelSize: sidebar.font.pixelSize
        color: highlighted ? sidebar.palette.highlightedText : sidebar.palette.text
        Accessible.role: Accessible.ListItem
        Accessible.name: title
        Accessible.selected: highlighted
        Accessible.onPressAction: activate()

        Image {
            id: rowSymbol
            x: row.group >= 0 ? 26 : 10
            y: (row.height - height) / 2
            width: 18
            height: 18
            sourceSize.width: 18
            sourceSize.height: 18
            source: row.rowIcon.startsWith("image://symbol/") && !row.rowIcon.startsWith("image://symbol/icon:")
                    ? row.rowIcon + "?color=" + (row.highlighted ? sidebar.highlightedSymbolTint : sidebar.symbolTint)
                    : row.rowIcon
        }
    }

    // A text of the bar at the bottom: of whole pixels, centred on the
    // bar's height.
    component BarCaption: Text {
        width: Math.ceil(implicitWidth)
        y: Math.round((parent.height - implicitHeight) / 2)
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: sidebar.palette.placeholderText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // The list above the bar, both full width: fixed geometry, as a layout
    // would give it, costs the first frame less.
    ListView {
        id: list
        objectName: "sidebarList"
        width: parent.width
        height: parent.height - contextsBar.height
        clip: true
        model: sidebar.editor.sidebarRows
        // Rows are made only as they scroll into view: a large library costs
        // the first frame no delegates off screen.
        cacheBuffer: 0
        boundsBehavior: Flickable.StopAtBounds
        // Its scroll bar shows only while the pointer is on it or the list
        // moves: it is made when the pointer first comes onto the list or
        // the list first moves.
        ScrollBar.vertical: scrollBar.item
        StagedLoader {
            id: scrollBar
            asynchronous: false
            wanted: listHover.hovered || list.moving
            sourceComponent: ScrollBar {
                objectName: "sidebarScrollBar"
                parent: list
            }
        }

        // Each row one RowLines drawing its texts and highlight, with the
        // fewest items beside for its kind: a group adds its chevron, an
        // entry its symbol, and only the entries that have one a gear.
        // Clicks and tips are handled by the list for every row at once:
        // rows are most of what the sidebar costs the window's first
        // frame. Every row answers `kind`, `key`, `tooltip`, `isContext`
        // and `activate()`.
        delegate: DelegateChooser {
            role: "kind"
            DelegateChoice {
                roleValue: "header"
                RowLines {
                    required property string title
                    readonly property string kind: "header"
                    readonly property string key: ""
                    readonly property string tooltip: ""
                    readonly property bool isContext: false
                    function activate() {}

                    objectName: "sidebarHeader"
                    width: list.width
                    height: 26
                    leftPadding: 10
                    rightPadding: 6
                    topPadding: 6
                    centred: true
                    text: title
                    font.pixelSize: 11
                    font.bold: true
                    color: sidebar.palette.placeholderText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: title
                }
            }
            DelegateChoice {
                roleValue: "group"
                RowLines {
                    id: groupRow
                    required property string title
                    required property string tooltip
                    required property int group
                    required property bool expanded
                    readonly property string kind: "group"
                    readonly property string key: ""
                    readonly property bool isContext: false
                    function activate() { sidebar.editor.toggleGroup(group) }

                    objectName: "sidebarGroup:" + group
                    width: list.width
                    height: 28
                    leftPadding: 28
                    rightPadding: 6
                    centred: true
                    text: title
                    font.pixelSize: sidebar.font.pixelSize
                    font.bold: true
                    color: sidebar.palette.text
                    Accessible.role: Accessible.ListItem
                    Accessible.name: title
                    Accessible.onPressAction: activate()
                    Image {
                        x: 10
                        y: 8
                        width: 12
                        height: 12
                        sourceSize.width: 12
                        sourceSize.height: 12
                        rotation: groupRow.expanded ? 0 : 90
                        source: "image://symbol/" + (groupRow.expanded ? "chevron.down" : "chevron.up") + "?color="
                                + sidebar.quietTint
                    }
                }
            }
            DelegateChoice {
                roleValue: "entry"
                DelegateChooser {
                    role: "preferencesTab"
                    DelegateChoice {
                        roleValue: -1
                        DelegateChooser {
                            role: "subtitle"
                            DelegateChoice {
                                roleValue: ""
                                EntryRow {}
                            }
                            // A context of an application: its second line.
                            DelegateChoice {
                                EntryRow {
                                    required property string subtitle
                                    height: 40
                                    secondText: subtitle
                                    secondFont.pixelSize: 10
                                    secondColor: highlighted ? sidebar.palette.highlightedText : sidebar.palette.placeholderText
                                }
                            }
                        }
                    }
                    // An area with its own preferences: the gear that opens them.
                    DelegateChoice {
                        EntryRow {
                            id: withGear
                            required property int preferencesTab
                            rightPadding: 32
                            ToolButton {
                                id: gear
                                objectName: "gear:" + withGear.key
                                anchors.right: parent.right
                                anchors.rightMargin: 6
                                anchors.verticalCenter: parent.verticalCenter
                                implicitWidth: 20
                                implicitHeight: 20
                                padding: 2
                                icon.source: "image://symbol/gearshape?color=" + sidebar.quietTint
                                icon.width: 11
                                icon.height: 11
                                icon.color: "transparent"
                                ToolTip.visible: hovered
                                ToolTip.text: withGear.title + " Preferences"
                                Accessible.name: ToolTip.text
                                onClicked: sidebar.editor.openPreferencesTab(withGear.preferencesTab)
                            }
                        }
                    }
                }
            }
        }
        // The rows' ground: the list's own color as far as its rows reach.
        Rectangle {
            parent: list
            z: -1
            width: list.width
            height: Math.max(0, Math.min(list.height, list.originY + list.contentHeight - list.contentY))
            color: sidebar.palette.base
        }

        function rowAt(position) {
            return list.itemAt(position.x + list.contentX, position.y + list.contentY)
        }
        TapHandler {
            acceptedButtons: Qt.LeftButton
            onTapped: point => {
                const row = list.rowAt(point.position)
                if (row)
                    row.activate()
            }
        }
        HoverHandler { id: listHover }
        readonly property Item hoveredRow: listHover.hovered ? rowAt(listHover.point.position) : null
        // The tip of the row under the pointer, made while it rests there.
        Loader {
            active: list.hoveredRow !== null && list.hoveredRow.tooltip !== ""
            sourceComponent: ToolTip {
                parent: list.hoveredRow
                visible: true
                delay: 600
                text: list.hoveredRow ? list.hoveredRow.tooltip : ""
            }
        }

        // A right click on a context (or on Universal) opens its menu.
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: (point) => {
                const row = list.rowAt(point.position)
                if (!row || row.kind !== "entry" || !(row.isContext || row.key === "universal"))
                    return
                const loader = row.isContext ? contextMenu : universalMenu
                loader.wanted = true
                const menu = loader.item
                menu.contextKey = row.key
                const at = row.mapFromItem(list, point.position.x, point.position.y)
                menu.popup(row, at.x, at.y)
            }
        }
    }

    // What adds and deletes contexts, and their count, placed as a row
    // layout places them: texts of whole pixels, centred on the buttons'
    // height, the count at the right end unless it would overlap the
    // buttons.
    BarGround {
        id: contextsBar
        y: parent.height - height
        width: parent.width
        footer: true
        implicitHeight: 29
        Item {
            id: footerRow
            x: 8
            width: parent.width - 16
            height: parent.height
            BarCaption {
                id: contextsLabel
                text: qsTr("Contexts:")
            }
            ListFooterButton {
                id: addButton
                objectName: "addContextButton"
                x: contextsLabel.width + 4
                glyph: "add"
                implicitWidth: 40
                helpText: qsTr("Add a new context")
                onClicked: {
                    addMenu.wanted = true
                    addMenu.item.popup(addButton, 0, addButton.height)
                }
                StagedLoader {
                    id: addMenu
                    asynchronous: false
                    sourceComponent: Menu {
                        objectName: "addContextMenu"
                        Repeater {
                            model: sidebar.editor.addContextItems
                            MenuItem {
                                required property int index
                                required property string modelData
                                objectName: "addContextItem" + index
                                text: modelData
                                onTriggered: sidebar.editor.addContextOfItem(index)
                            }
                        }
                    }
                }
            }
            ListFooterButton {
                id: deleteButton
                objectName: "deleteContextButton"
                x: addButton.x + addButton.width + 4
                glyph: "remove"
                enabled: sidebar.editor.deleteContextEnabled
                helpText: qsTr("Delete selected context")
                onClicked: sidebar.editor.deleteSelectedContext()
            }
            BarCaption {
                objectName: "contextsCount"
                x: Math.max(deleteButton.x + deleteButton.width + 8, footerRow.width - width)
                text: sidebar.editor.contextsCountText
            }
        }
    }

    // The menus are made on their first opening, at once.
    StagedLoader {
        id: contextMenu
        asynchronous: false
        sourceComponent: Menu {
            objectName: "contextMenu"
            property string contextKey
            MenuItem {
                text: qsTr("Edit…")
                onTriggered: sidebar.editor.editContext(contextMenu.item.contextKey)
            }
            // What a single context's export should hold is not settled.
            MenuItem {
                text: qsTr("Export…")
                enabled: false
            }
            MenuSeparator {}
            MenuItem {
                text: qsTr("Delete")
                onTriggered: sidebar.editor.deleteContextOfKey(contextMenu.item.contextKey)
            }
        }
    }
    StagedLoader {
        id: universalMenu
        asynchronous: false
        sourceComponent: Menu {
            objectName: "universalMenu"
            property string contextKey
            MenuItem {
                text: qsTr("Edit Universal Context…")
                onTriggered: sidebar.editor.editUniversalContext()
            }
        }
    }
}
