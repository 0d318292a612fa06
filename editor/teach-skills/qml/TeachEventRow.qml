import QtQuick

// One recorded event: its symbol in its tint, its summary and its time.
// A plain item (no controls, no layout) so that a recording of thousands
// of events stays cheap to show; the row itself carries the name a screen
// reader reads.
Item {
    id: row

    required property string summary
    required property string time
    required property string symbol
    required property string tint

    implicitHeight: Math.max(summaryText.implicitHeight, 16)
    Accessible.role: Accessible.ListItem
    Accessible.name: row.summary + ", " + row.time

    Image {
        width: 20
        height: row.height
        sourceSize: Qt.size(14, 14)
        fillMode: Image.Pad
        source: "image://symbol/" + row.symbol + "?color=" + encodeURIComponent(
                    ({"blue": "#1c71d8", "purple": "#9141ac", "green": "#2ec27e",
                      "orange": "#e66100", "gray": "#77767b"})[row.tint] || "#77767b")
    }
    Text {
        id: summaryText
        x: 28
        width: timeText.x - 8 - x
        anchors.verticalCenter: parent.verticalCenter
        text: row.summary
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 12
        color: row.palette.windowText
    }
    Text {
        id: timeText
        x: row.width - width
        anchors.verticalCenter: parent.verticalCenter
        text: row.time
        font.pixelSize: 10
        font.family: "monospace"
        color: row.palette.placeholderText
    }
}
