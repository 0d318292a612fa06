import QtQuick

// A row of a RecordListPane's list, of plain items: the selection's tint or
// every other row's shade, and the row as a screen reader finds it (its
// name; pressing it selects it).
Rectangle {
    id: row

    property var recordID
    property string title: ""
    property bool isSelected: false
    property int rowIndex: 0

    width: ListView.view.width
    height: 24
    // The list's tints: one palette for every row.
    color: isSelected ? ListView.view.selectedTint : rowIndex % 2 ? ListView.view.evenTint : "transparent"
    Accessible.role: Accessible.ListItem
    Accessible.name: title
    Accessible.selectable: true
    Accessible.selected: isSelected
    Accessible.onPressAction: ListView.view.model.select(recordID)
}
