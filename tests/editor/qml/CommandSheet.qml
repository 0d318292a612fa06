import QtQuick
import QtQuick.Controls
import "qrc:/Qivra/Editor"

// The command sheet's form area at 560 × 640 for one command.
// Context: `command` (ActionDataModel), `browserPanels` (BrowsePanels).
ApplicationWindow {
    width: 560
    height: 640
    visible: true
    title: "Command"

    PluginEditorHost {
        objectName: "host"
        anchors.fill: parent
        anchors.margins: 16
        model: command
    }
}
