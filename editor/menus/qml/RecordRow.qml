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
    color: isSelected ? Qt.rgba(palette.highlight.r, palette.highlight.g, palette.highlight.b, 0.15)
                      : rowIndex % 2 ? Qt.rgba(palette.mid.r, palette.mid.g, palette.mid.b, 0.08)
                                     : "transparent"
    Accessible.role: Accessible.ListItem
    Accessible.name: title
    Accessible.selectable: true
    Accessible.selected: isSelected
    Accessible.onPressAction: ListView.view.model.select(recordID)
}
