import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a language-model command ("AIAction"). The key field is
// write-only: a typed key goes into the keyring when committed (Return,
// focus leaving, the form closing) and is never shown again.
CommandForm {
    id: form

    // One for each showing: it keeps whether a key was saved then.
    readonly property var key: model ? model.aiKeyField() : null

    Component.onDestruction: if (key) key.commit()

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("AI / LLM")
    }
    EditorPicker {
        objectName: "providerPicker"
        Layout.fillWidth: true
        label: qsTr("Provider:")
        options: form.view.options
        selection: form.view.picked
        onPicked: value => form.model.pick(value)
    }
    TextField {
        objectName: "endpointField"
        visible: form.shows("endpoint")
        Layout.fillWidth: true
        placeholderText: qsTr("Endpoint")
        text: form.model ? (form.model.revision, form.model.stringValue("endpoint", form.value("endpoint"))) : ""
        onTextEdited: form.model.setString("endpoint", text)
        Accessible.name: placeholderText
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("Ollama: http://localhost:11434/api/chat or .../api/generate. LM Studio: http://localhost:1234/v1/chat/completions.")
    }
    TextField {
        objectName: "apiKeyField"
        visible: form.shows("apiKey")
        Layout.fillWidth: true
        echoMode: TextInput.Password
        placeholderText: form.key ? form.key.placeholder : ""
        text: form.key ? form.key.typed : ""
        onTextEdited: form.key.edit(text)
        onEditingFinished: form.key.commit()
        readonly property string maskedName: qsTr("API Key")
        Accessible.name: maskedName
    }
    FormCaption {
        objectName: "keyMessage"
        visible: text !== ""
        text: form.key ? form.key.message : ""
    }
    TextField {
        objectName: "modelField"
        Layout.fillWidth: true
        placeholderText: qsTr("Model")
        text: form.model ? (form.model.revision, form.model.stringValue("model", "")) : ""
        onTextEdited: form.model.setString("model", text)
        Accessible.name: placeholderText
    }
    TextField {
        objectName: "systemPromptField"
        Layout.fillWidth: true
        placeholderText: qsTr("System prompt (optional)")
        text: form.model ? (form.model.revision, form.model.stringValue("systemPrompt", "")) : ""
        onTextEdited: form.model.setString("systemPrompt", text)
        Accessible.name: qsTr("System prompt")
    }
    FormCaption { text: qsTr("User prompt:") }
    BorderedTextEditor {
        objectName: "promptBox"
        Layout.fillWidth: true
        minHeight: 80
        font.family: "monospace"
        accessibleName: qsTr("User prompt")
        text: form.model ? (form.model.revision, form.model.stringValue("prompt", "")) : ""
        onEdited: (text) => form.model.setString("prompt", text)
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Label {
            text: qsTr("Temperature:")
            textFormat: Text.PlainText
        }
        Slider {
            objectName: "temperatureSlider"
            Layout.fillWidth: true
            from: 0
            to: 2
            stepSize: 0.1
            snapMode: Slider.SnapAlways
            value: form.model ? (form.model.revision, form.model.doubleValue("temperature", 0.7)) : 0.7
            onMoved: form.model.setTemperature(value)
            Accessible.name: qsTr("Temperature")
        }
        Label {
            objectName: "temperatureText"
            Layout.preferredWidth: 30
            text: form.value("temperature")
            textFormat: Text.PlainText
        }
    }
    FormCaption {
        objectName: "commandHelp"
        text: form.view.help
    }
    Item {
        Layout.fillHeight: true
    }
}
