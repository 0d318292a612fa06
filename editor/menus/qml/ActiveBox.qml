import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The active check box of an editor list row: a click flips it.
AbstractButton {
    id: box

    property bool active: true
    // The row's title, for its accessible name.
    property string title: ""
    signal flipped()

    Layout.preferredWidth: 36
    implicitWidth: 36
    implicitHeight: 16
    checkable: false
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: active
    Accessible.name: qsTr("Active: ") + title
    Accessible.onPressAction: box.flipped()
    Accessible.onToggleAction: box.flipped()
    onClicked: box.flipped()
    contentItem: Item {
        Image {
            anchors.centerIn: parent
            sourceSize: Qt.size(13, 13)
            source: "image://symbol/" + (box.active ? "checkmark.square.fill" : "square") + "?color="
                    + encodeURIComponent(box.active ? box.palette.highlight : box.palette.placeholderText)
        }
    }
    background: Item {}
}
