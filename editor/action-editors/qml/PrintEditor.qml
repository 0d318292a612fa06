import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a print command ("PrintShortcut"): the printer is typed by
// its CUPS name.
CommandForm {
    id: form

    property var browser: typeof browserPanels !== "undefined" ? browserPanels : null

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Print Command")
    }
    EditorPicker {
        objectName: "commandPicker"
        Layout.fillWidth: true
        label: qsTr("Command:")
        options: form.view.options
        selection: form.view.picked
        onPicked: value => form.model.pick(value)
    }
    FolderBrowseRow {
        objectName: "folderRow"
        visible: form.shows("folderPath")
        Layout.fillWidth: true
        label: qsTr("Folder:")
        browser: form.browser
        path: form.model ? (form.model.revision, form.model.stringValue("folderPath", "")) : ""
        onChosen: (path, name) => form.model.setString("folderPath", path)
        ToolTip.visible: folderHover.hovered
        ToolTip.text: qsTr("Print all documents in this folder.")
        ToolTip.delay: 600
        HoverHandler { id: folderHover }
    }
    FormTextField {
        objectName: "printerRow"
        visible: form.shows("printerName")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Printer:")
        key: "printerName"
        placeholder: form.placeholder("printerName")
        help: form.view.note
    }
    FormCaption {
        objectName: "commandHelp"
        visible: text !== ""
        text: form.view.help
    }
    Item { Layout.fillHeight: true }
}
