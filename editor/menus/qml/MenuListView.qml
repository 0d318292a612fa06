import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The Menus workspace: the table of menus (a click selects a row, a
// right-click selects it and opens its menu) over the editor of the
// selected menu.
SplitView {
    id: view

    required property var list
    required property var detail

    orientation: Qt.Vertical

    RecordListPane {
        id: table
        SplitView.minimumHeight: 200
        SplitView.preferredHeight: 200
        list: view.list
        columns: [["", 24], [qsTr("Name"), 0], [qsTr("In tray"), 48], [qsTr("Launchers"), 130],
                  [qsTr("Items"), 180], [qsTr("Used By"), 60]]
        rowsName: "menuRows"
        rowsTitle: qsTr("Menus")
        addName: "addMenuButton"
        addHelp: qsTr("Add menu")
        deleteName: "deleteMenuButton"
        deleteHelp: qsTr("Delete menu")
        onAddClicked: view.list.newMenu()
        onDeleteClicked: view.list.deleteSelected()
        onRowMenuRequested: (recordID, row, x, y) => {
            rowMenu.wanted = true
            const menu = rowMenu.item
            menu.menuID = recordID
            entries.fill(menu, view.list.rowMenu(recordID).map(title => ({ kind: "entry", title: title })),
                         picked => view.list.runRowMenu(menu.menuID, picked.title))
            menu.popup(row, x, y)
        }

        delegate: RecordRow {
            id: row
            required property var menuID
            required property string name
            required property bool isMain
            required property bool inBar
            required property string launcherSummary
            required property string itemSummary
            required property bool selected
            required property int index
            recordID: menuID
            title: name
            isSelected: selected
            rowIndex: index
            Image {
                x: table.cellX[0]
                anchors.verticalCenter: parent.verticalCenter
                sourceSize: Qt.size(12, 12)
                source: "image://symbol/" + (row.isMain ? "menubar.dock.rectangle" : "filemenu.and.cursorarrow")
                        + "?color=" + encodeURIComponent(row.isMain ? "green" : table.palette.highlight)
            }
            Text {
                x: table.cellX[1]
                width: table.cellWidth(1)
                anchors.verticalCenter: parent.verticalCenter
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: table.palette.text
            }
            Image {
                visible: row.inBar
                x: table.cellX[2]
                anchors.verticalCenter: parent.verticalCenter
                sourceSize: Qt.size(11, 11)
                source: visible ? "image://symbol/menubar.rectangle?color=" + encodeURIComponent(table.palette.highlight) : ""
            }
            EmptyCellMark {
                pane: table
                visible: !row.inBar
                x: table.cellX[2]
            }
            Image {
                id: launcherSymbol
                x: table.cellX[3]
                anchors.verticalCenter: parent.verticalCenter
                sourceSize: Qt.size(10, 10)
                source: "image://symbol/keyboard.badge.ellipsis?color=purple"
            }
            Text {
                x: launcherSymbol.x + 14
                width: table.cellWidth(3) - 14
                anchors.verticalCenter: parent.verticalCenter
                text: row.launcherSummary
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 11
                color: table.palette.placeholderText
            }
            Text {
                x: table.cellX[4]
                width: table.cellWidth(4)
                anchors.verticalCenter: parent.verticalCenter
                text: row.itemSummary
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 11
                color: table.palette.placeholderText
            }
            EmptyCellMark {
                pane: table
                x: table.cellX[5]
            }
        }
    }
    Item {
        SplitView.minimumHeight: 200
        SplitView.fillHeight: true
        ScrollView {
            anchors.fill: parent
            visible: view.detail.exists
            contentWidth: availableWidth
            MenuDetailView {
                width: parent.width
                detail: view.detail
            }
        }
        // Made on its first opening, at once.
        StagedLoader {
            id: rowMenu
            asynchronous: false
            sourceComponent: Menu {
                property var menuID: -1
            }
        }
    }

    EntryMenus { id: entries }
}
