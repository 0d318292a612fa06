import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The "Voice Wake" panel: the wake phrase is being listened for.
Window {
    id: panel
    required property QtObject model

    title: "Voice Wake"
    width: 420
    height: 180
    minimumWidth: 420
    minimumHeight: 180
    maximumWidth: 420
    maximumHeight: 180
    color: palette.window

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        RowLayout {
            spacing: 8
            Rectangle { width: 12; height: 12; radius: 6; color: "green" }
            Label { text: "Listening for wake phrase"; font.bold: true; font.pointSize: 13 }
        }
        Label {
            text: "Say \u201C" + panel.model.phrase + "\u201D to start a command."
            color: palette.placeholderText
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.minimumHeight: 44 + 16
            radius: 8
            color: palette.base
            border.width: 1
            border.color: Qt.rgba(0.5, 0.5, 0.5, 0.25)
            Label {
                objectName: "heard"
                anchors.fill: parent
                anchors.margins: 8
                verticalAlignment: Text.AlignTop
                wrapMode: Text.WordWrap
                text: panel.model.heard.length > 0 ? panel.model.heard : "Waiting to hear you…"
                color: panel.model.heard.length > 0 ? palette.text : palette.placeholderText
            }
        }
        RowLayout {
            Item { Layout.fillWidth: true }
            Button {
                objectName: "stop"
                text: "Stop Voice Wake"
                highlighted: true
                onClicked: panel.model.stop()
            }
        }
    }
}
