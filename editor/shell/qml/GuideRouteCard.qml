import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Where the guide sends the user next: a title, the route's stops joined
// by arrows, and the prompt.
Rectangle {
    id: card

    property string title: ""
    property var segments: []
    property string prompt: ""

    implicitHeight: column.implicitHeight + 16
    radius: 8
    color: Qt.rgba(palette.highlight.r, palette.highlight.g, palette.highlight.b, 0.06)
    border.width: 1
    border.color: Qt.rgba(palette.highlight.r, palette.highlight.g, palette.highlight.b, 0.3)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 8
        spacing: 4
        Label {
            objectName: "guideRouteTitle"
            text: card.title
            font.bold: true
        }
        Label {
            objectName: "guideRouteSegments"
            Layout.fillWidth: true
            text: card.segments.join("  →  ")
            textFormat: Text.PlainText
            font.family: "monospace"
            elide: Text.ElideRight
        }
        Label {
            Layout.fillWidth: true
            text: card.prompt
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: card.palette.placeholderText
        }
    }
}
