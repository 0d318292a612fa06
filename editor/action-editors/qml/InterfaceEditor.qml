import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a UI element command ("InterfaceShortcut"): which element of
// which application, and what to do with it.
CommandForm {
    id: form

    property var browser: typeof browserPanels !== "undefined" ? browserPanels : null

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("UI Element Interaction")
    }
    FormCaption {
        objectName: "commandNote"
        text: form.view.note
    }
    EditorPicker {
        objectName: "commandPicker"
        Layout.fillWidth: true
        label: qsTr("Command:")
        help: qsTr("Choose how to interact with the UI element.")
        options: form.view.options
        selection: form.view.picked
        onPicked: value => form.model.pick(value)
    }
    FormCaption {
        objectName: "commandHelp"
        text: form.view.help
    }
    FormTextField {
        objectName: "applicationRow"
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Application:")
        key: "applicationPath"
        placeholder: qsTr("(frontmost app)")
        help: qsTr("Leave blank to target the front app (the one you clicked before running the shortcut).")
        Button {
            text: qsTr("Browse…")
            enabled: form.browser !== null
            Accessible.name: qsTr("Browse for the application")
            onClicked: form.browser.chooseApplication((path, name) => form.model.setString("applicationPath", path))
        }
    }
    MenuSeparator { Layout.fillWidth: true }
    FormCaption { text: qsTr("Element identification:") }
    FormTextField {
        objectName: "roleRow"
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Role:")
        key: "role"
        placeholder: form.placeholder("role")
        help: qsTr("The role a screen reader names, for example push button, text, check box, radio button, slider.")
    }
    FormTextField {
        objectName: "titleRow"
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Title:")
        key: "title"
        placeholder: qsTr("Visible name or label")
        help: qsTr("The name shown on the button, checkbox, or field. Partial match is OK.")
    }
    FormTextField {
        objectName: "identifierRow"
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Identifier:")
        key: "identifier"
        placeholder: qsTr("optional")
    }
    FormTextField {
        objectName: "valueRow"
        visible: form.shows("value")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Value:")
        key: "value"
        placeholder: form.placeholder("value")
    }
    RowLayout {
        objectName: "timeoutRow"
        visible: form.shows("timeout")
        spacing: 8
        Label {
            text: qsTr("Timeout:")
            horizontalAlignment: Text.AlignRight
            Layout.preferredWidth: 100
        }
        FormNumberField {
            model: form.model
            key: "timeout"
            fallback: 10
            placeholderText: "10"
            Layout.preferredWidth: 60
            accessibleName: qsTr("Timeout")
        }
        Label { text: qsTr("seconds") }
    }
    Item { Layout.fillHeight: true }
}
