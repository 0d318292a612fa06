import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a folder menu command ("FolderShortcut"): the folder, the
// menu's depth and what it lists.
CommandForm {
    id: form

    property var browser: typeof browserPanels !== "undefined" ? browserPanels : null

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Folder Menu")
    }
    EditorPicker {
        objectName: "commandPicker"
        Layout.fillWidth: true
        label: qsTr("Command:")
        help: qsTr("Pop a menu at the pointer of a folder’s contents, nested by subfolder.")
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
        ToolTip.text: qsTr("The root folder for the hierarchy menu.")
        ToolTip.delay: 600
        HoverHandler { id: folderHover }
    }
    FormCaption {
        objectName: "commandHelp"
        text: form.view.help
    }
    RowLayout {
        objectName: "depthRow"
        spacing: 8
        Label {
            text: qsTr("Menu depth:")
            horizontalAlignment: Text.AlignRight
            Layout.preferredWidth: 100
        }
        FormNumberField {
            model: form.model
            key: "depth"
            fallback: 3
            whole: true
            placeholderText: "3"
            Layout.preferredWidth: 60
            accessibleName: qsTr("Menu depth")
            ToolTip.visible: hovered
            ToolTip.text: qsTr("How many folder levels deep to display.")
            ToolTip.delay: 600
        }
        Label { text: qsTr("levels") }
    }
    MenuSeparator { Layout.fillWidth: true }
    FormCaption { text: qsTr("Display options:") }
    // The toggles in two columns, each option above the one it governs, so
    // that the form fits the command sheet above its buttons.
    RowLayout {
        objectName: "displayOptions"
        Layout.fillWidth: true
        spacing: 24
        Repeater {
            // key, default, text, hover help, indented
            model: [[["displayIcons", true, qsTr("Show icons"), "", false],
                     ["genericIcons", false, qsTr("Use generic icons (faster)"),
                      qsTr("Show generic file type icons instead of individual file icons. Faster for large folders."), true],
                     ["showDocuments", true, qsTr("Show documents"), "", false],
                     ["showApplications", true, qsTr("Show applications"), "", false]],
                    [["showFolders", true, qsTr("Show folders"), "", false],
                     ["openFolder", false, qsTr("Open folder in the file manager on click"),
                      qsTr("Clicking a folder opens it in the file manager instead of expanding it."), true],
                     ["showInvisible", false, qsTr("Show invisible files"),
                      qsTr("Include hidden files and folders (names starting with '.')."), false],
                     ["showExtensions", true, qsTr("Show file extensions"), "", false]]]
            ColumnLayout {
                required property var modelData
                Layout.alignment: Qt.AlignTop
                spacing: 0
                Repeater {
                    model: parent.modelData
                    FormToggle {
                        required property var modelData
                        objectName: modelData[0] + "Toggle"
                        visible: form.shows(modelData[0])
                        Layout.leftMargin: modelData[4] ? 20 : 0
                        model: form.model
                        key: modelData[0]
                        fallback: modelData[1]
                        text: modelData[2]
                        help: modelData[3]
                    }
                }
            }
        }
    }
    Item { Layout.fillHeight: true }
}
