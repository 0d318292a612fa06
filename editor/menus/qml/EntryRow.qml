import QtQuick

// A row of the menu and palette editors' lists (entries, contexts,
// launchers), of plain items: the active box, the caller's `lane` items
// (`laneWidth` wide) and the title. A click on the box flips it without
// selecting the row; elsewhere a click selects the row and a double click
// activates it; a right click asks for its menu.
Rectangle {
    id: row

    property bool active: true
    property bool selected: false
    property string title: ""
    property color titleColor: palette.text
    property bool italic: false
    property real laneWidth: 0
    property alias lane: laneItem.data
    signal flipped()
    signal picked()
    signal activated()
    signal menuRequested()

    implicitHeight: 22
    color: selected ? Qt.rgba(palette.highlight.r, palette.highlight.g, palette.highlight.b, 0.15) : "transparent"
    Accessible.role: Accessible.ListItem
    Accessible.name: title
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: row.picked()

    TapHandler {
        onTapped: point => box.holds(row, point.position) ? row.flipped() : row.picked()
        onDoubleTapped: point => {
            if (!box.holds(row, point.position))
                row.activated()
        }
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: row.menuRequested()
    }
    ActiveBox {
        id: box
        objectName: "activeBox"
        x: 4
        anchors.verticalCenter: parent.verticalCenter
        active: row.active
        title: row.title
        onFlipped: row.flipped()
    }
    Item {
        id: laneItem
        x: box.x + box.width
        width: row.laneWidth
        height: parent.height
    }
    Text {
        x: laneItem.x + laneItem.width
        width: row.width - x - 4
        anchors.verticalCenter: parent.verticalCenter
        text: row.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 11
        font.italic: row.italic
        color: row.titleColor
    }
}
