import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The sheet that adds a keyboard launcher, over a HotkeyTriggerSheetModel
// (`model`): one recorder; Add stays disabled until keys are recorded.
ColumnLayout {
    id: sheet

    property var model: null

    spacing: 16

    Label {
        text: qsTr("Trigger: Keyboard Event")
        font.bold: true
        font.pixelSize: 15
    }
    RowLayout {
        spacing: 10
        Label { text: qsTr("Hotkey:") }
        HotkeyRecorder {
            objectName: "hotkeyRecorder"
            model: sheet.model ? sheet.model.recorder : null
        }
    }
    Label {
        objectName: "hotkeyConflict"
        Layout.fillWidth: true
        visible: text !== ""
        text: sheet.model ? sheet.model.conflictText : ""
        textFormat: Text.PlainText
        color: sheet.palette.placeholderText
        wrapMode: Text.Wrap
        Accessible.name: text
    }
    Item { Layout.fillHeight: true }
    Label {
        Layout.fillWidth: true
        text: qsTr("This trigger fires when the key combination is pressed.")
        color: sheet.palette.placeholderText
        font.pixelSize: 11
        wrapMode: Text.Wrap
    }
    SheetButtons {
        Layout.fillWidth: true
        primaryTitle: qsTr("Add")
        primaryEnabled: sheet.model ? sheet.model.addEnabled : false
        onPrimary: sheet.model.add()
        onCancel: sheet.model.cancel()
    }
}
