import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a settings command ("PreferenceShortcut"): a pane of the
// desktop's settings this desktop can show, or the settings menu.
CommandForm {
    id: form

    property var browser: typeof browserPanels !== "undefined" ? browserPanels : null

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Desktop Settings")
    }
    EditorPicker {
        objectName: "commandPicker"
        Layout.fillWidth: true
        label: qsTr("Command:")
        help: qsTr("Choose how to open the desktop's settings.")
        options: form.view.options
        selection: form.view.picked
        onPicked: value => form.model.pick(value)
    }
    FormCaption {
        objectName: "commandHelp"
        text: form.view.help
    }
    EditorPicker {
        objectName: "panePicker"
        visible: form.shows("paneName")
        Layout.fillWidth: true
        label: qsTr("Pane:")
        help: qsTr("Opens the desktop's settings to this section.")
        options: [{text: qsTr("(none selected)"), value: ""}].concat(form.view.choices.map(title => ({text: title, value: title})))
        selection: form.model ? (form.model.revision, form.model.stringValue("paneName", "")) : ""
        onPicked: value => form.model.setString("paneName", value)
    }
    FileBrowseRow {
        objectName: "paneFileRow"
        visible: form.shows("panePath")
        Layout.fillWidth: true
        label: qsTr("Pane file:")
        browser: form.browser
        path: form.model ? (form.model.revision, form.model.stringValue("panePath", "")) : ""
        onChosen: (path, name) => form.model.setString("panePath", path)
        ToolTip.visible: paneHover.hovered
        ToolTip.text: qsTr("Linux has no preference pane files; with none chosen the desktop's settings open.")
        ToolTip.delay: 600
        HoverHandler { id: paneHover }
    }
    Item { Layout.fillHeight: true }
}
