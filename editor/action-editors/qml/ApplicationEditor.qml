import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of an application command ("ApplicationShortcut").
CommandForm {
    id: form

    property var browser: typeof browserPanels !== "undefined" ? browserPanels : null
    readonly property string path: model ? (model.revision, model.stringValue("applicationPath", "")) : ""

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Application Command")
    }
    AppBrowseRow {
        objectName: "launchApplicationRow"
        visible: form.shows("launchApplication")
        Layout.fillWidth: true
        label: qsTr("Application:")
        browser: form.browser
        path: form.path
        onChosen: (path, name) => form.model.setApplication(path, false)
    }
    AppBrowseRow {
        objectName: "targetApplicationRow"
        visible: form.shows("targetApplication")
        Layout.fillWidth: true
        label: qsTr("Application:")
        browser: form.browser
        path: form.path
        onChosen: (path, name) => form.model.setApplication(path, true)
    }
    EditorPicker {
        objectName: "commandPicker"
        Layout.fillWidth: true
        label: qsTr("Command:")
        help: qsTr("Choose what to do with the target application.")
        options: form.view.options
        selection: form.view.picked
        onPicked: value => form.model.pick(value)
    }
    EditorPicker {
        objectName: "orderPicker"
        visible: form.shows("order")
        Layout.fillWidth: true
        label: qsTr("Sort by:")
        help: qsTr("Launch order lists most recently launched (or recently used) first. Alphabetical ignores case.")
        options: [{text: qsTr("Launch order"), value: 0}, {text: qsTr("Alphabetical"), value: 1}]
        selection: form.model ? (form.model.revision, form.model.intValue("order", 0)) : 0
        onPicked: value => form.model.setInt("order", value)
    }
    FormCaption {
        objectName: "commandCaption"
        visible: form.view.help !== ""
        text: form.view.help
    }
    FormToggle {
        visible: form.shows("hideOthers")
        model: form.model
        key: "hideOthers"
        text: qsTr("Hide other applications")
        help: qsTr("Hide all other applications when this one activates.")
    }
    FormToggle {
        visible: form.shows("force")
        model: form.model
        key: "force"
        text: qsTr("Force (don't ask to save)")
        help: qsTr("Force quit or relaunch without prompting to save documents.")
    }
    Item { Layout.fillHeight: true }
}
