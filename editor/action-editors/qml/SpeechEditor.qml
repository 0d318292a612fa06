import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a speech command ("SpeechAction").
CommandForm {
    id: form

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Speech Action")
    }
    EditorPicker {
        objectName: "commandPicker"
        Layout.fillWidth: true
        label: qsTr("Command:")
        options: form.view.options
        selection: form.view.picked
        onPicked: value => form.model.pick(value)
    }
    FormCaption {
        objectName: "commandHelp"
        text: form.view.help
    }
    FormCaption {
        visible: form.shows("text")
        text: qsTr("Text:")
    }
    BorderedTextEditor {
        objectName: "textBox"
        visible: form.shows("text")
        Layout.fillWidth: true
        minHeight: 60
        accessibleName: qsTr("Text")
        text: form.model ? (form.model.revision, form.model.stringValue("text", "")) : ""
        onEdited: (text) => form.model.setString("text", text)
    }
    FormTextField {
        objectName: "voiceRow"
        visible: form.shows("voice")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Voice:")
        key: "voice"
        placeholder: qsTr("Default voice")
        help: qsTr("Leave blank to use the voice from Speech settings. Type a voice name as the speech synthesizer lists it.")
    }
    RowLayout {
        objectName: "rateRow"
        visible: form.shows("rate")
        spacing: 8
        Label {
            text: qsTr("Rate:")
            horizontalAlignment: Text.AlignRight
            Layout.preferredWidth: 100
            textFormat: Text.PlainText
        }
        FormNumberField {
            objectName: "rateField"
            Layout.preferredWidth: 70
            model: form.model
            key: "rate"
            fallback: 180
            whole: true
            placeholderText: qsTr("180")
            accessibleName: qsTr("Rate")
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Leave at 180 for a normal speaking speed.")
            ToolTip.delay: 600
        }
        FormCaption {
            text: qsTr("words per minute (80–400)")
        }
    }
    Item {
        Layout.fillHeight: true
    }
}
