import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One recorded event: its symbol in its tint, its summary and its time.
RowLayout {
    id: row

    required property string summary
    required property string time
    required property string symbol
    required property string tint

    spacing: 8
    Accessible.role: Accessible.ListItem
    Accessible.name: row.summary + ", " + row.time

    Image {
        sourceSize: Qt.size(14, 14)
        Layout.preferredWidth: 20
        fillMode: Image.Pad
        source: "image://symbol/" + row.symbol + "?color=" + encodeURIComponent(
                    ({"blue": "#1c71d8", "purple": "#9141ac", "green": "#2ec27e",
                      "orange": "#e66100", "gray": "#77767b"})[row.tint] || "#77767b")
    }
    Label {
        Layout.fillWidth: true
        text: row.summary
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 12
    }
    Label {
        text: row.time
        font.pixelSize: 10
        font.family: "monospace"
        color: row.palette.placeholderText
    }
}
