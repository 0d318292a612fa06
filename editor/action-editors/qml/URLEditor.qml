import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a URL or mail command ("URLShortcut").
CommandForm {
    id: form

    property var browser: typeof browserPanels !== "undefined" ? browserPanels : null

    component OpenWithRow: FormTextField {
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Open with:")
        key: "applicationPath"
        Button {
            text: qsTr("Browse…")
            enabled: form.browser !== null
            Accessible.name: qsTr("Browse for the application")
            onClicked: form.browser.chooseApplication((path, name) => form.model.setString("applicationPath", path))
        }
    }

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("URL / Mail Command")
    }
    EditorPicker {
        objectName: "commandPicker"
        Layout.fillWidth: true
        label: qsTr("Command:")
        options: form.view.options
        selection: form.view.picked
        onPicked: value => form.model.pick(value)
    }
    FormTextField {
        objectName: "urlRow"
        visible: form.shows("url")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("URL:")
        key: "url"
        placeholder: "https://www.example.com"
        help: qsTr("The URL to open. Include the protocol (https://, ftp://, etc.).")
    }
    OpenWithRow {
        visible: form.shows("browserApplication")
        placeholder: qsTr("(default browser)")
        help: qsTr("Leave blank to use the default browser, or pick a specific app.")
    }
    FormTextField {
        objectName: "toRow"
        visible: form.shows("address")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("To:")
        key: "address"
        placeholder: "name@example.com"
    }
    FormTextField {
        visible: form.shows("subject")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Subject:")
        key: "subject"
        placeholder: qsTr("Email subject")
    }
    FormCaption {
        visible: form.shows("message")
        text: qsTr("Message:")
    }
    BorderedTextEditor {
        visible: form.shows("message")
        Layout.fillWidth: true
        minHeight: 60
        font.family: "monospace"
        accessibleName: qsTr("Message")
        text: form.model ? (form.model.revision, form.model.stringValue("message", "")) : ""
        onEdited: text => form.model.setString("message", text)
    }
    OpenWithRow {
        visible: form.shows("mailApplication")
        placeholder: qsTr("(default mail app)")
        help: qsTr("Leave blank for the default mail application.")
    }
    Item { Layout.fillHeight: true }
}
