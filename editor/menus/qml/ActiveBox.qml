import QtQuick

// The active check box of an editor list row, of plain items: the row's
// click on it, Space or a screen reader's press or toggle flips it.
Item {
    id: box

    property bool active: true
    // The row's title, for its accessible name.
    property string title: ""
    signal flipped()

    // Whether `position` in `item` falls on the box.
    function holds(item, position) {
        return contains(mapFromItem(item, position.x, position.y))
    }

    implicitWidth: 36
    implicitHeight: 16
    activeFocusOnTab: true
    Keys.onSpacePressed: box.flipped()
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: active
    Accessible.focusable: true
    Accessible.name: qsTr("Active: ") + title
    Accessible.onPressAction: box.flipped()
    Accessible.onToggleAction: box.flipped()

    Image {
        anchors.centerIn: parent
        sourceSize: Qt.size(13, 13)
        source: "image://symbol/" + (box.active ? "checkmark.square.fill" : "square") + "?color="
                + encodeURIComponent(box.active ? box.palette.highlight : box.palette.placeholderText)
    }
    Rectangle {
        visible: box.activeFocus
        anchors.centerIn: parent
        width: 18
        height: 18
        radius: 3
        color: "transparent"
        border.color: box.palette.highlight
    }
}
