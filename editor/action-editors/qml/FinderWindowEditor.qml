import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a file manager window command ("FinderWindowShortcut").
CommandForm {
    id: form

    property var browser: typeof browserPanels !== "undefined" ? browserPanels : null

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("File Manager Window")
    }
    EditorPicker {
        objectName: "commandPicker"
        Layout.fillWidth: true
        label: qsTr("Command:")
        help: qsTr("Open a folder in the file manager, or open the folder currently selected in the file manager.")
        options: form.view.options
        selection: form.view.picked
        onPicked: value => form.model.pick(value)
    }
    FolderBrowseRow {
        objectName: "folderRow"
        visible: form.shows("path")
        Layout.fillWidth: true
        label: qsTr("Folder:")
        browser: form.browser
        path: form.model ? (form.model.revision, form.model.stringValue("path", "")) : ""
        onChosen: (path, name) => form.model.setString("path", path)
        ToolTip.visible: folderHover.hovered
        ToolTip.text: qsTr("The folder to display in the file manager.")
        ToolTip.delay: 600
        HoverHandler { id: folderHover }
    }
    FormCaption {
        objectName: "commandHelp"
        text: form.view.help
    }
    EditorPicker {
        objectName: "viewPicker"
        Layout.fillWidth: true
        label: qsTr("View as:")
        help: qsTr("How to display the file manager window contents.")
        options: [{text: qsTr("Icons"), value: 0}, {text: qsTr("List"), value: 1}, {text: qsTr("Columns"), value: 2},
                  {text: qsTr("(Default)"), value: 3}]
        selection: form.model ? (form.model.revision, form.model.intValue("viewType", 3)) : 3
        onPicked: value => form.model.setInt("viewType", value)
    }
    FormToggle {
        objectName: "newWindowToggle"
        visible: form.shows("newWindow")
        model: form.model
        key: "newWindow"
        text: qsTr("Open in new window")
        help: qsTr("Open a new file manager window instead of reusing an existing one.")
    }
    FormToggle {
        objectName: "closeAllToggle"
        visible: form.shows("closeAll")
        model: form.model
        key: "closeAll"
        text: qsTr("Close all other file manager windows")
        help: qsTr("Close all existing file manager windows before opening the new one.")
    }
    FormToggle {
        objectName: "customWindowToggle"
        model: form.model
        key: "customWindow"
        text: qsTr("Custom window size")
        help: qsTr("Set a specific position and size for the file manager window.")
    }
    RowLayout {
        objectName: "frameRow"
        visible: form.shows("frame")
        spacing: 6
        Layout.leftMargin: 108
        Repeater {
            model: [["X:", "windowX", 0], ["Y:", "windowY", 0], ["W:", "windowW", 800], ["H:", "windowH", 600]]
            RowLayout {
                required property var modelData
                spacing: 4
                Label { text: modelData[0] }
                FormNumberField {
                    model: form.model
                    key: modelData[1]
                    fallback: modelData[2]
                    whole: true
                    placeholderText: String(modelData[2])
                    Layout.preferredWidth: 60
                    accessibleName: modelData[0].replace(/:$/, "")
                }
            }
        }
    }
    FormCaption {
        objectName: "commandNote"
        text: form.view.note
    }
    Item { Layout.fillHeight: true }
}
