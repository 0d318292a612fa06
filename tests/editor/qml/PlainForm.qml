import QtQuick
import QtQuick.Controls
import "qrc:/Qivra/Editor"

// A command shown in its host, for the screenshot test.
// Context: `command` (ActionDataModel).
EditorWindowFrame {
    visible: true
    PluginEditorHost {
        anchors.fill: parent
        anchors.margins: 20
        model: command
    }
}
