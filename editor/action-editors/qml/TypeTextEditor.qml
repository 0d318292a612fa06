import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a typing command ("KeyboardShortcut"): the text it types.
// Every change of the text is written at once and asks the engine for its
// debounced save. `model` is an ActionDataModel.
ColumnLayout {
    id: form

    property var model: null

    spacing: 8
    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Type Text")
    }
    BorderedTextEditor {
        objectName: "typeTextBox"
        Layout.fillWidth: true
        Layout.fillHeight: true
        minHeight: 100
        font.family: "monospace"
        text: form.model ? form.model.stringValue("text", "") : ""
        accessibleName: qsTr("Text to type")
        onEdited: text => {
            form.model.setString("text", text)
            form.model.schedulePersistChanges()
        }
    }
    Label {
        Layout.fillWidth: true
        text: qsTr("Tip: Click Test to preview the text that will be typed.")
        color: form.palette.placeholderText
        font.pixelSize: 11
        wrapMode: Text.Wrap
    }
}
