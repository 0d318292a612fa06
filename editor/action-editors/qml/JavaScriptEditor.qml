import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a JavaScript command ("JavaScriptAction").
CommandForm {
    id: form

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("JavaScript")
    }
    FormCaption { text: qsTr("Script:") }
    BorderedTextEditor {
        objectName: "scriptBox"
        Layout.fillWidth: true
        minHeight: 150
        font.family: "monospace"
        accessibleName: qsTr("Script")
        text: form.model ? (form.model.revision, form.model.stringValue("script", "")) : ""
        onEdited: (text) => form.model.setString("script", text)
    }
    FormCaption {
        objectName: "commandHelp"
        text: form.view.help
    }
    FormCaption { text: qsTr("Example: clipboard.toUpperCase()") }
    FormToggle {
        objectName: "writeToClipboardToggle"
        Layout.leftMargin: 0
        model: form.model
        key: "writeToClipboard"
        fallback: true
        text: qsTr("Write result to clipboard")
        help: qsTr("Put the last expression (or log output) on the clipboard so you can paste it.")
    }
    FormToggle {
        objectName: "pasteAfterToggle"
        Layout.leftMargin: 0
        model: form.model
        key: "pasteAfter"
        fallback: false
        text: qsTr("Paste result (Ctrl+V)")
        help: qsTr("After writing the clipboard, paste into the front app.")
    }
    Item {
        Layout.fillHeight: true
    }
}
