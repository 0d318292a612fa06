import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a document command ("DocumentShortcut").
CommandForm {
    id: form

    property var browser: typeof browserPanels !== "undefined" ? browserPanels : null

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Document Command")
    }
    FileBrowseRow {
        objectName: "documentRow"
        visible: form.shows("documentPath")
        Layout.fillWidth: true
        label: qsTr("Document:")
        browser: form.browser
        path: form.model ? (form.model.revision, form.model.stringValue("documentPath", "")) : ""
        onChosen: (path, name) => form.model.setString("documentPath", path)
        ToolTip.visible: documentHover.hovered
        ToolTip.text: qsTr("The file to open. It must exist on disk.")
        ToolTip.delay: 600
        HoverHandler { id: documentHover }
    }
    AppBrowseRow {
        objectName: "openWithRow"
        visible: form.shows("applicationPath")
        Layout.fillWidth: true
        label: qsTr("Open with:")
        browser: form.browser
        path: form.model ? (form.model.revision, form.model.stringValue("applicationPath", "")) : ""
        onChosen: (path, name) => form.model.setOpenWith(path, name)
        ToolTip.visible: openWithHover.hovered
        ToolTip.text: qsTr("Leave blank to use the default application for that file.")
        ToolTip.delay: 600
        HoverHandler { id: openWithHover }
    }
    EditorPicker {
        objectName: "commandPicker"
        Layout.fillWidth: true
        label: qsTr("Command:")
        help: qsTr("Open a file, open it with a chosen app, show recent files, or open the file manager's selection.")
        options: form.view.options
        selection: form.view.picked
        onPicked: value => form.model.pick(value)
    }
    EditorPicker {
        objectName: "orderPicker"
        visible: form.shows("order")
        Layout.fillWidth: true
        label: qsTr("Sort by:")
        help: qsTr("Most recent first is the order the desktop keeps. Alphabetical ignores case.")
        options: [{text: qsTr("Most recent first"), value: 0}, {text: qsTr("Alphabetical"), value: 1}]
        selection: form.model ? (form.model.revision, form.model.intValue("order", 0)) : 0
        onPicked: value => form.model.setInt("order", value)
    }
    FormCaption {
        objectName: "commandHelp"
        visible: text !== ""
        text: form.view.help
    }
    Item { Layout.fillHeight: true }
}
