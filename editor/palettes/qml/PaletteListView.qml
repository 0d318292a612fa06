import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The Palettes workspace: the table of palettes (a click selects a row, a
// right-click selects it and opens its menu) over the editor of the
// selected palette.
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
        columns: [["", 24], [qsTr("Name"), 0], [qsTr("Launchers"), 120], [qsTr("Items"), 140],
                  [qsTr("Used By"), 60]]
        rowsName: "paletteRows"
        rowsTitle: qsTr("Palettes")
        addName: "addPaletteButton"
        addHelp: qsTr("Add palette")
        deleteName: "deletePaletteButton"
        deleteHelp: qsTr("Delete palette")
        onAddClicked: view.list.addPalette()
        onDeleteClicked: view.list.deletePalette()
        onRowMenuRequested: (recordID, row, x, y) => {
            rowMenu.wanted = true
            rowMenu.item.paletteID = recordID
            rowMenu.item.popup(row, x, y)
        }

        delegate: RecordRow {
            id: row
            required property var paletteID
            required property string name
            required property string launcherSummary
            required property string itemsSummary
            required property bool selected
            required property int index
            recordID: paletteID
            title: name
            isSelected: selected
            rowIndex: index
            Image {
                x: table.cellX[0]
                anchors.verticalCenter: parent.verticalCenter
                sourceSize: Qt.size(12, 12)
                source: "image://symbol/square.grid.3x3?color=" + encodeURIComponent(table.palette.highlight)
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
                id: launcherSymbol
                x: table.cellX[2]
                anchors.verticalCenter: parent.verticalCenter
                sourceSize: Qt.size(10, 10)
                source: "image://symbol/keyboard.badge.ellipsis?color=purple"
            }
            Text {
                x: launcherSymbol.x + 14
                width: table.cellWidth(2) - 14
                anchors.verticalCenter: parent.verticalCenter
                text: row.launcherSummary
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 11
                color: table.palette.placeholderText
            }
            Text {
                x: table.cellX[3]
                width: table.cellWidth(3)
                anchors.verticalCenter: parent.verticalCenter
                text: row.itemsSummary
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 11
                color: table.palette.placeholderText
            }
            EmptyCellMark {
                pane: table
                x: table.cellX[4]
            }
        }
    }
    Item {
        SplitView.minimumHeight: 280
        SplitView.fillHeight: true
        ScrollView {
            anchors.fill: parent
            visible: view.detail.exists
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn
            PaletteDetailView {
                width: parent.width
                detail: view.detail
            }
        }
        // Made on its first opening, at once.
        StagedLoader {
            id: rowMenu
            asynchronous: false
            sourceComponent: Menu {
                property var paletteID: -1
                MenuItem {
                    text: qsTr("Edit")
                    onTriggered: view.list.runRowMenu(rowMenu.item.paletteID, "Edit")
                }
                MenuItem {
                    text: qsTr("Duplicate")
                    onTriggered: view.list.runRowMenu(rowMenu.item.paletteID, "Duplicate")
                }
                MenuSeparator {}
                MenuItem {
                    text: qsTr("Delete")
                    onTriggered: view.list.runRowMenu(rowMenu.item.paletteID, "Delete")
                }
            }
        }
    }
}
