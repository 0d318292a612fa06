import QtQuick
import QtQuick.Controls
import "qrc:/Qivra/Editor"

// A command whose form is not built yet, for the screenshot test.
// Context: `command` (ActionDataModel).
EditorWindowFrame {
    visible: true
    PluginEditorHost {
        anchors.fill: parent
        anchors.margins: 20
        model: command
    }
}
