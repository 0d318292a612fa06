import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The command sheet over an ActionEditorSheetModel (`model`): the name,
// the command's form, Test with its answer, Cancel and OK. 560 wide.
ColumnLayout {
    id: sheet

    property var model: null

    spacing: 10

    RowLayout {
        Layout.fillWidth: true
        Label { text: qsTr("Name:") }
        TextField {
            objectName: "commandNameField"
            Layout.fillWidth: true
            text: sheet.model ? sheet.model.command.name : ""
            Accessible.name: qsTr("Command Name")
            onTextEdited: sheet.model.setName(text)
        }
    }
    PluginEditorHost {
        Layout.fillWidth: true
        Layout.fillHeight: true
        model: sheet.model ? sheet.model.command : null
    }
    RowLayout {
        Layout.fillWidth: true
        Button {
            objectName: "commandTestButton"
            text: qsTr("Test")
            Accessible.name: text
            enabled: sheet.model && !sheet.model.testing
            onClicked: sheet.model.test()
        }
        Label {
            objectName: "commandTestResult"
            Layout.fillWidth: true
            text: sheet.model ? sheet.model.testText : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
    }
    SheetButtons {
        Layout.fillWidth: true
        onPrimary: sheet.model.ok()
        onCancel: sheet.model.cancel()
    }
}
