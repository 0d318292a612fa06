import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The coach's radar notice for the area shown, with its three actions.
// Hidden while the guidance has no notice (or the guide signs are off).
Pane {
    id: banner

    required property var guidance
    readonly property var notice: guidance ? guidance.banner : ({})

    visible: notice.title !== undefined
    Accessible.role: Accessible.Grouping
    Accessible.name: notice.title || ""
    padding: 10
    background: Rectangle {
        color: Qt.rgba(0.21, 0.52, 0.89, 0.08)
        border.color: Qt.rgba(0.21, 0.52, 0.89, 0.25)
    }
    RowLayout {
        anchors.fill: parent
        spacing: 12
        Image {
            sourceSize: Qt.size(18, 18)
            source: "image://symbol/sparkles?color=" + encodeURIComponent("#3584e4")
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: banner.notice.title || ""
                font.bold: true
                textFormat: Text.PlainText
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: banner.notice.message || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                opacity: 0.75
            }
        }
        Button {
            objectName: "radarShowPoster"
            text: qsTr("Show Poster")
            Accessible.name: qsTr("Show this tip as a poster on the canvas")
            onClicked: banner.guidance.showPoster()
        }
        Button {
            objectName: "radarAskCoach"
            text: qsTr("Ask Coach")
            highlighted: true
            Accessible.name: qsTr("Ask the coach about this area")
            onClicked: banner.guidance.askCoach()
        }
        Button {
            objectName: "radarDismiss"
            text: qsTr("Dismiss")
            flat: true
            Accessible.name: qsTr("Dismiss this tip for good")
            onClicked: banner.guidance.dismiss()
        }
    }
}
