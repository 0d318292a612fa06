import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The sheet that adds a keyboard launcher to a menu or palette, over a
// HotkeyLauncherSheetModel (`model`).
ColumnLayout {
    id: sheet

    required property var model
    // The palettes ask with their own words and show no current keys.
    property string prompt: qsTr("Press your desired key combination:")
    property bool showsCurrent: true

    spacing: 0

    Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        topPadding: 12
        bottomPadding: 12
        text: qsTr("Add Keyboard Launcher")
        font.bold: true
        font.pixelSize: 14
    }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: sheet.palette.mid }
    ColumnLayout {
        Layout.margins: 16
        spacing: 12
        Label {
            Layout.fillWidth: true
            text: sheet.prompt
            wrapMode: Text.WordWrap
        }
        HotkeyRecorder { model: sheet.model.recorder }
        CheckBox {
            text: qsTr("Trigger on key release")
            Accessible.name: text
            checked: sheet.model.releaseOnly
            onToggled: sheet.model.releaseOnly = checked
        }
        Label {
            visible: sheet.showsCurrent && sheet.model.currentText !== ""
            text: sheet.model.currentText
            font.pixelSize: 11
            color: sheet.palette.placeholderText
        }
    }
    Item { Layout.fillHeight: true }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: sheet.palette.mid }
    RowLayout {
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 10
        Layout.bottomMargin: 10
        Item { Layout.fillWidth: true }
        Button {
            text: qsTr("Cancel")
            Accessible.name: text
            onClicked: sheet.model.cancel()
        }
        Button {
            text: qsTr("Add")
            Accessible.name: text
            highlighted: true
            enabled: sheet.model.addEnabled
            onClicked: sheet.model.add()
        }
    }
    Shortcut {
        sequences: [StandardKey.Cancel]
        enabled: !sheet.model.recorder.isRecording
        onActivated: sheet.model.cancel()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: sheet.model.addEnabled && !sheet.model.recorder.isRecording
        onActivated: sheet.model.add()
    }
}
