import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a command whose editor is not built yet: its parameters,
// read-only. `model` is an ActionDataModel.
ColumnLayout {
    id: form

    property var model: null

    spacing: 8
    CommandSectionHeader {
        Layout.fillWidth: true
        title: form.model ? form.model.pluginClass : ""
    }
    Label {
        objectName: "standInNotice"
        Layout.fillWidth: true
        text: qsTr("The editor for this kind of command is not available yet.")
        color: palette.placeholderText
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
    Repeater {
        model: form.model ? form.model.parameterRows : []
        RowLayout {
            required property var modelData
            Layout.fillWidth: true
            spacing: 8
            Label {
                text: modelData.key
                horizontalAlignment: Text.AlignRight
                Layout.preferredWidth: 100
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            TextField {
                Layout.fillWidth: true
                readOnly: true
                text: modelData.value
            }
        }
    }
    Item {
        Layout.fillHeight: true
    }
}
