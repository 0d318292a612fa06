import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a file operation ("FileOperationAction").
CommandForm {
    id: form

    property var browser: typeof browserPanels !== "undefined" ? browserPanels : null

    function stored(key) {
        return model ? (model.revision, model.stringValue(key, "")) : ""
    }

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("File Operation")
    }
    EditorPicker {
        objectName: "commandPicker"
        Layout.fillWidth: true
        label: qsTr("Operation:")
        options: form.view.options
        selection: form.view.picked
        onPicked: value => form.model.pick(value)
    }
    FormCaption {
        objectName: "commandHelp"
        text: form.view.help
    }
    FilePathBrowseRow {
        objectName: "sourceRow"
        visible: form.shows("source")
        Layout.fillWidth: true
        label: form.value("sourceLabel")
        browser: form.browser
        path: form.stored("source")
        onEdited: path => form.model.setString("source", path)
    }
    FilePathBrowseRow {
        objectName: "destinationRow"
        visible: form.shows("destination")
        Layout.fillWidth: true
        label: form.value("destinationLabel")
        foldersOnly: form.view.picked === 0 || form.view.picked === 1 || form.view.picked === 6
        browser: form.browser
        path: form.stored("destination")
        onEdited: path => form.model.setString("destination", path)
    }
    FilePathBrowseRow {
        objectName: "folderPathRow"
        visible: form.shows("folderPath")
        Layout.fillWidth: true
        label: qsTr("Folder path:")
        foldersOnly: true
        browser: form.browser
        path: form.stored("destination")
        onEdited: path => form.model.setString("destination", path)
    }
    FormTextField {
        objectName: "newNameRow"
        visible: form.shows("newName")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("New name:")
        key: "newName"
        placeholder: qsTr("new-name.txt")
        help: qsTr("Only the file or folder name, not a full path.")
    }
    Item {
        Layout.fillHeight: true
    }
}
