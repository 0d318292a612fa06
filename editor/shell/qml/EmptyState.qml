import QtQuick

// What a list or pane shows when it has nothing: a symbol, a title and a line.
// Plain texts: a view shows this in its first frame.
Column {
    id: empty

    property string symbol: "tray.full"
    property string title: ""
    property string message: ""

    spacing: 8
    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        sourceSize: Qt.size(40, 40)
        source: "image://symbol/" + empty.symbol + "?color=" + encodeURIComponent(empty.palette.placeholderText)
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: empty.title
        font.bold: true
        font.pixelSize: 15
        textFormat: Text.PlainText
        color: empty.palette.windowText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, 360)
        visible: text !== ""
        text: empty.message
        color: empty.palette.placeholderText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
