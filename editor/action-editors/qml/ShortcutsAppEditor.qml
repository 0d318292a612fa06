import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a Shortcuts-app command ("ShortcutsAppAction"). The names are
// listed anew at every showing; without any (Linux) only the field shows.
CommandForm {
    id: form

    readonly property var listing: model ? model.shortcutNames() : null

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Run Shortcut")
    }
    EditorPicker {
        id: shortcutPicker
        objectName: "shortcutPicker"
        visible: options.length > 0
        Layout.fillWidth: true
        label: qsTr("Shortcut:")
        options: form.listing ? form.listing.options : []
        selection: form.listing ? (form.model.revision, form.listing.selection(form.model.stringValue("shortcutName", ""))) : 0
        onPicked: value => form.model.setString("shortcutName", form.listing.nameFor(value))
    }
    TextField {
        objectName: "shortcutNameField"
        Layout.fillWidth: true
        placeholderText: form.listing ? form.listing.fieldPlaceholder : ""
        text: form.model ? (form.model.revision, form.model.stringValue("shortcutName", "")) : ""
        onTextEdited: form.model.setString("shortcutName", text)
        Accessible.name: placeholderText
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("The exact name of the shortcut.")
    }
    TextField {
        objectName: "inputField"
        Layout.fillWidth: true
        placeholderText: qsTr("Input text (optional)")
        text: form.model ? (form.model.revision, form.model.stringValue("input", "")) : ""
        onTextEdited: form.model.setString("input", text)
        Accessible.name: qsTr("Input text")
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("Passed into the shortcut if it receives text input.")
    }
    FormToggle {
        objectName: "runInAppToggle"
        // Without a shortcuts program (Linux) there is no app to open it in;
        // a stored choice stays as it was.
        visible: shortcutPicker.visible
        Layout.leftMargin: 0
        model: form.model
        key: "runInApp"
        fallback: false
        text: qsTr("Open through its shortcuts:// link")
        help: qsTr("Open the shortcut through its shortcuts:// link (needed for shortcuts that show alerts or ask for input). Leave off to run in the background.")
    }
    FormCaption {
        objectName: "commandHelp"
        text: form.view.help
    }
    Item {
        Layout.fillHeight: true
    }
}
