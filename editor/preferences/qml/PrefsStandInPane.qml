import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The pane of a tab whose page is not part of this build yet.
ColumnLayout {
    id: pane

    property string title

    spacing: 12
    Item { implicitHeight: 12 }
    Label {
        Layout.leftMargin: 24
        text: pane.title
        font.bold: true
        font.pixelSize: 15
    }
    Label {
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.fillWidth: true
        objectName: "standInText"
        text: qsTr("This pane is not available yet.")
        wrapMode: Text.WordWrap
        color: pane.palette.placeholderText
    }
}
