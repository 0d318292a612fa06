import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The plain parameter form of a command of no known kind: every key as
// text, and a row that adds one. Over the model's GenericDataEditorModel.
CommandForm {
    id: form

    readonly property var editor: model ? model.genericEditor : null

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Parameters")
    }
    Repeater {
        objectName: "parameterRows"
        model: form.editor ? form.editor.keys : []
        RowLayout {
            required property string modelData
            Layout.fillWidth: true
            spacing: 8
            Label {
                text: modelData
                font.weight: Font.Medium
                Layout.preferredWidth: 120
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            TextField {
                Layout.fillWidth: true
                placeholderText: qsTr("value")
                text: (form.editor.revision, form.editor.valueText(modelData))
                Accessible.name: modelData
                onTextEdited: form.editor.setValue(modelData, text)
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        TextField {
            objectName: "newKeyField"
            Layout.preferredWidth: 120
            placeholderText: qsTr("Key")
            text: form.editor ? form.editor.newKey : ""
            Accessible.name: placeholderText
            onTextEdited: form.editor.newKey = text
        }
        TextField {
            objectName: "newValueField"
            Layout.fillWidth: true
            placeholderText: qsTr("Value")
            text: form.editor ? form.editor.newValue : ""
            Accessible.name: placeholderText
            onTextEdited: form.editor.newValue = text
        }
        Button {
            objectName: "addParameterButton"
            text: qsTr("Add")
            Accessible.name: qsTr("Add Parameter")
            onClicked: form.editor.add()
        }
    }
    Item {
        Layout.fillHeight: true
    }
}
