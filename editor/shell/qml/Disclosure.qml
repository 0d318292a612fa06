import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A titled group that shows its content when expanded.
ColumnLayout {
    id: disclosure

    property string title: ""
    property bool expanded: false
    default property alias content: body.data

    spacing: 4
    AbstractButton {
        objectName: "disclosureHeader"
        Layout.fillWidth: true
        implicitHeight: 24
        onClicked: disclosure.expanded = !disclosure.expanded
        Accessible.name: disclosure.title
        contentItem: RowLayout {
            spacing: 6
            Image {
                sourceSize: Qt.size(12, 12)
                source: "image://symbol/" + (disclosure.expanded ? "chevron.down" : "arrow.right")
                        + "?color=" + encodeURIComponent(disclosure.palette.windowText)
            }
            Label {
                text: disclosure.title
                font.bold: true
                Layout.fillWidth: true
            }
        }
        background: Item {}
    }
    ColumnLayout {
        id: body
        visible: disclosure.expanded
        spacing: 8
        Layout.leftMargin: 18
        Layout.fillWidth: true
    }
}
