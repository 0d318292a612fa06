import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a text transform ("TextTransformAction").
CommandForm {
    id: form

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Text Transform")
    }
    EditorPicker {
        objectName: "commandPicker"
        Layout.fillWidth: true
        label: qsTr("Transform:")
        options: form.view.options
        selection: form.view.picked
        onPicked: value => form.model.pick(value)
    }
    FormToggle {
        objectName: "useClipboardToggle"
        model: form.model
        key: "useClipboard"
        fallback: true
        text: qsTr("Use clipboard as input")
    }
    BorderedTextEditor {
        objectName: "inputBox"
        visible: form.shows("input")
        Layout.fillWidth: true
        minHeight: 60
        font.family: "monospace"
        accessibleName: qsTr("Input text")
        text: form.model ? (form.model.revision, form.model.stringValue("input", "")) : ""
        onEdited: (text) => form.model.setString("input", text)
    }
    FormTextField {
        objectName: "patternRow"
        visible: form.shows("pattern")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Pattern:")
        key: "pattern"
        placeholder: qsTr("Regex pattern")
    }
    FormTextField {
        objectName: "replacementRow"
        visible: form.shows("replacement")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Replacement:")
        key: "replacement"
        placeholder: qsTr("Replacement")
    }
    FormCaption {
        objectName: "commandHelp"
        visible: text !== ""
        text: form.view.help
    }
    FormToggle {
        objectName: "writeToClipboardToggle"
        model: form.model
        key: "writeToClipboard"
        fallback: true
        text: qsTr("Write result to clipboard")
    }
    FormToggle {
        objectName: "pasteAfterToggle"
        model: form.model
        key: "pasteAfter"
        fallback: true
        text: qsTr("Replace current selection")
    }
    Item {
        Layout.fillHeight: true
    }
}
