import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A titled list box of the menu and palette editors: the title, then the
// framed list (`content`) over its footer bar (`footer`).
ColumnLayout {
    id: box

    property string title: ""
    default property alias content: body.data
    property alias footer: footerRow.data

    spacing: 2

    Label {
        Layout.fillWidth: true
        text: box.title
        font.bold: true
        font.pixelSize: 11
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.fillHeight: true
        implicitHeight: frame.implicitHeight
        radius: 6
        clip: true
        color: box.palette.base
        border.width: 1
        border.color: Qt.rgba(0.5, 0.5, 0.5, 0.2)
        ColumnLayout {
            id: frame
            anchors.fill: parent
            anchors.margins: 1
            spacing: 0
            ColumnLayout {
                id: body
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: box.palette.mid
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: footerRow.implicitHeight + 6
                color: box.palette.window
                DetailRowHStack {
                    id: footerRow
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    anchors.rightMargin: 6
                }
            }
        }
    }
}
