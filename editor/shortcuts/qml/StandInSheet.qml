import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A sheet whose editor is not built yet: its title and why.
ColumnLayout {
    id: sheet

    property string title: ""
    property string message: ""
    signal done()

    spacing: 10

    Label {
        text: sheet.title
        font.bold: true
        font.pixelSize: 15
    }
    Label {
        objectName: "standInMessage"
        Layout.fillWidth: true
        text: sheet.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }
    Item { Layout.fillHeight: true }
    Button {
        Layout.alignment: Qt.AlignRight
        text: qsTr("Done")
        Accessible.name: text
        onClicked: sheet.done()
    }
}
