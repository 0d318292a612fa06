import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/Qivra/Editor"

// Rows for one typing command, for the desktop test to click and type into.
// Context: `command` (ActionDataModel), `browserPanels` (BrowsePanels),
// `quickPanels` (QuickFilePanels).
EditorWindowFrame {
    filePanels: quickPanels
    visible: true

    FormSection {
        x: 20
        y: 20
        width: 600
        title: "Type Text"

        RowLayout {
            Layout.fillWidth: true
            Label { text: "Text:"; Layout.preferredWidth: 100; horizontalAlignment: Text.AlignRight }
            TextField {
                objectName: "textRow"
                Layout.fillWidth: true
                text: { command.revision; return command.stringValue("text", "") }
                onTextEdited: command.setString("text", text)
            }
        }
        CheckBox {
            objectName: "usePasteRow"
            Layout.leftMargin: 108
            text: "Paste instead of typing"
            checked: { command.revision; return command.boolValue("usePaste", false) }
            onToggled: command.setBool("usePaste", checked)
        }
        EditorPicker {
            objectName: "commandPicker"
            Layout.fillWidth: true
            label: "Command:"
            options: [{text: "Type custom text", value: 1, name: "text"},
                      {text: "Type current date/time", value: 2, name: "date"},
                      {text: "Type file contents", value: 3, name: "file"},
                      {text: "Type clipboard contents", value: 4, name: "clipboard"}]
            selection: { command.revision; return command.actionTypeValue() }
            onPicked: value => command.setCommand(value, options[value - 1].name)
        }
        FolderBrowseRow {
            objectName: "folderRow"
            Layout.fillWidth: true
            label: "Folder:"
            browser: browserPanels
            path: { command.revision; return command.stringValue("folder", "") }
            onChosen: (path, name) => command.setString("folder", path)
        }
    }
    Component.onCompleted: command.formAppeared()
}
