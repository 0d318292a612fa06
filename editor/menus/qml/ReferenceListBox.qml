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
    // One row menu for every row.
    Menu {
        id: toggleMenu
        property int index: -1
        MenuItem {
            text: qsTr("Toggle Active")
            onTriggered: box.toggled(toggleMenu.index)
        }
    }
    Repeater {
        model: box.rows
        Rectangle {
            id: row
            required property var modelData
            required property int index
            Layout.fillWidth: true
            implicitHeight: content.implicitHeight + 6
            color: modelData.selected ? Qt.rgba(box.palette.highlight.r, box.palette.highlight.g, box.palette.highlight.b, 0.15) : "transparent"
            Accessible.role: Accessible.ListItem
            Accessible.name: modelData.title
            Accessible.onPressAction: box.selected(index)
            TapHandler { onTapped: box.selected(row.index) }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: {
                    toggleMenu.index = row.index
                    toggleMenu.popup()
                }
            }
            RowLayout {
                id: content
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 4
                spacing: 0
                ActiveBox {
                    active: row.modelData.active
                    title: row.modelData.title
                    onFlipped: box.toggled(row.index)
                }
                Image {
                    visible: (row.modelData.symbol || "") !== ""
                    Layout.rightMargin: 4
                    sourceSize: Qt.size(10, 10)
                    source: visible ? "image://symbol/" + row.modelData.symbol + "?color=purple" : ""
                }
                Label {
                    Layout.fillWidth: true
                    text: row.modelData.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 11
                    color: row.modelData.unknown ? "red" : box.palette.text
                }
            }
        }
    }
}
