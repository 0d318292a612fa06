import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a clipboard command ("ClipboardShortcut").
CommandForm {
    id: form

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Clipboard Command")
    }
    EditorPicker {
        objectName: "commandPicker"
        Layout.fillWidth: true
        label: qsTr("Command:")
        help: qsTr("Choose the clipboard operation to perform.")
        options: form.view.options
        selection: form.view.picked
        onPicked: value => form.model.pick(value)
    }
    FormCaption {
        objectName: "commandCaption"
        visible: form.view.help !== ""
        text: form.view.help
    }
    FormCaption {
        visible: form.shows("textNote")
        text: qsTr("Type the clipboard text in the box below. This command does not copy the selection in another app — use Copy (Ctrl+C) for that.")
    }
    FormCaption {
        visible: form.shows("text")
        text: qsTr("Text to place on clipboard:")
    }
    BorderedTextEditor {
        objectName: "clipboardTextBox"
        visible: form.shows("text")
        Layout.fillWidth: true
        minHeight: 80
        font.family: "monospace"
        accessibleName: qsTr("Text to place on clipboard")
        text: form.model ? (form.model.revision, form.model.stringValue("text", "")) : ""
        onEdited: text => form.model.setString("text", text)
    }
    FormTextField {
        objectName: "dateFormatRow"
        visible: form.shows("dateFormat")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Date format:")
        key: "dateFormat"
        shown: form.model ? (form.model.revision, form.model.dateFormatForEditing()) : ""
        placeholder: "yyyy-MM-dd HH:mm:ss"
        help: qsTr("Use yyyy=year, yy=two-digit year, MM=month, dd=day. Quote literal text, for example 'TDP'yyMMdd. Original Qivra % codes also work.")
    }
    TextEdit {
        objectName: "dateExample"
        visible: form.shows("example")
        Layout.fillWidth: true
        Layout.leftMargin: 108
        readOnly: true
        selectByMouse: true
        text: form.view.note
        font.family: "monospace"
        font.pixelSize: 11
        color: palette.placeholderText
    }
    FormToggle {
        visible: form.shows("appendToClipboard")
        model: form.model
        key: "appendToClipboard"
        text: qsTr("Append to existing clipboard")
        help: form.shows("text") ? qsTr("Add this text after the current clipboard content instead of replacing it.")
            : form.view.picked === 10 ? qsTr("Append the path(s) to the clipboard instead of replacing it.")
            : form.shows("dateFormat") ? "" : qsTr("Append the copied/cut text to the clipboard instead of replacing it.")
    }
    FormToggle {
        visible: form.shows("pasteAfter")
        model: form.model
        key: "pasteAfter"
        text: form.shows("text") ? qsTr("Also paste (Ctrl+V) after setting") : qsTr("Also paste after setting")
        help: form.shows("text") ? qsTr("Automatically paste the clipboard content into the frontmost app.") : ""
    }
    FormTextField {
        visible: form.shows("searchText")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Search:")
        key: "searchText"
        placeholder: qsTr("text to find")
    }
    FormTextField {
        visible: form.shows("replaceText")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Replace:")
        key: "replaceText"
        placeholder: qsTr("replacement text")
    }
    FormToggle {
        objectName: "caseSensitiveToggle"
        visible: form.shows("caseSensitive")
        model: form.model
        key: "caseSensitive"
        fallback: true
        text: qsTr("Case sensitive")
        help: qsTr("Whether the search is case-sensitive.")
    }
    Item { Layout.fillHeight: true }
}
