import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The key-combination control over a HotkeyRecorderModel (`model`): the
// field (a click toggles recording), Record/Stop, and Clear while a
// combination is set. Leaving the screen ends recording.
RowLayout {
    id: row

    required property var model
    // What the Record button is called for assistive technology; its own
    // text when empty ("Stroke 2" for the second stroke's recorder).
    property string recordName: ""

    spacing: 8

    Rectangle {
        id: field
        objectName: "recorderField"
        readonly property bool recording: row.model.isRecording
        implicitWidth: Math.max(120, label.implicitWidth + 24)
        implicitHeight: label.implicitHeight + 12
        radius: 6
        color: recording ? Qt.rgba(row.palette.highlight.r, row.palette.highlight.g, row.palette.highlight.b, 0.2)
                         : Qt.rgba(row.palette.mid.r, row.palette.mid.g, row.palette.mid.b, 0.1)
        border.width: 1
        border.color: recording ? row.palette.highlight
                                : Qt.rgba(row.palette.mid.r, row.palette.mid.g, row.palette.mid.b, 0.3)
        Accessible.role: Accessible.StaticText
        Accessible.name: (row.recordName !== "" ? row.recordName + ": " : qsTr("Hotkey: ")) + label.text

        Label {
            id: label
            objectName: "recorderText"
            anchors.centerIn: parent
            text: row.model.displayText
            textFormat: Text.PlainText
            font.family: "monospace"
        }
        MouseArea {
            anchors.fill: parent
            onClicked: row.model.toggleRecording()
        }
    }
    Button {
        objectName: "recorderButton"
        text: row.model.isRecording ? qsTr("Stop") : qsTr("Record")
        Accessible.name: row.recordName !== "" && !row.model.isRecording ? row.recordName : text
        onClicked: row.model.toggleRecording()
    }
    Button {
        objectName: "recorderClear"
        visible: row.model.hasShortcut
        flat: true
        text: qsTr("Clear")
        Accessible.name: text
        palette.buttonText: "#c01c28"
        onClicked: row.model.clear()
    }

    onVisibleChanged: if (!visible && row.model) row.model.disappeared()
    Component.onDestruction: if (row.model) row.model.disappeared()
}
