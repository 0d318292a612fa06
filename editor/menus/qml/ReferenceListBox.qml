import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The contexts or launchers box of the menu and palette editors: rows
// [{active, title, unknown, selected, symbol?}] under the active/name
// header, or `emptyText`; a click selects a row, its check box and its
// context menu's "Toggle Active" flip it.
TitledListBox {
    id: box

    property string emptyText: ""
    property var rows: []
    signal selected(int index)
    signal toggled(int index)

    ListHeaderActiveName {
        Layout.fillWidth: true
        Layout.margins: 2
        Layout.leftMargin: 4
    }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: box.palette.mid }
    Label {
        visible: box.rows.length === 0
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        topPadding: 8
        bottomPadding: 8
        text: box.emptyText
        font.pixelSize: 11
        color: box.palette.placeholderText
    }
    // One row menu for every row, made on its first opening, at once.
    StagedLoader {
        id: toggleMenu
        asynchronous: false
        sourceComponent: Menu {
            property int index: -1
            MenuItem {
                text: qsTr("Toggle Active")
                onTriggered: box.toggled(toggleMenu.item.index)
            }
        }
    }
    Repeater {
        model: box.rows
        EntryRow {
            id: row
            required property var modelData
            required property int index
            readonly property string symbol: modelData.symbol || ""
            Layout.fillWidth: true
            active: modelData.active
            selected: modelData.selected
            title: modelData.title
            titleColor: modelData.unknown ? "red" : box.palette.text
            laneWidth: symbol !== "" ? 14 : 0
            onPicked: box.selected(index)
            onFlipped: box.toggled(index)
            onMenuRequested: {
                toggleMenu.wanted = true
                toggleMenu.item.index = row.index
                toggleMenu.item.popup()
            }
            lane: Image {
                visible: row.symbol !== ""
                anchors.verticalCenter: parent.verticalCenter
                sourceSize: Qt.size(10, 10)
                source: visible ? "image://symbol/" + row.symbol + "?color=purple" : ""
            }
        }
    }
}
