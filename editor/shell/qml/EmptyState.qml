import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// What a list or pane shows when it has nothing: a symbol, a title and a line.
ColumnLayout {
    id: empty

    property string symbol: "tray.full"
    property string title: ""
    property string message: ""

    spacing: 8
    Image {
        Layout.alignment: Qt.AlignHCenter
        sourceSize: Qt.size(40, 40)
        source: "image://symbol/" + empty.symbol + "?color=" + encodeURIComponent(empty.palette.placeholderText)
    }
    Label {
        Layout.alignment: Qt.AlignHCenter
        text: empty.title
        font.bold: true
        font.pixelSize: 15
        textFormat: Text.PlainText
    }
    Label {
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: 360
        visible: text !== ""
        text: empty.message
        color: empty.palette.placeholderText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
}
