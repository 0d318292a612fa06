import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The sheet that edits a launcher, over a LauncherEditSheetModel (`model`):
// the hotkey form for a hotkey, a summary for every other kind.
ColumnLayout {
    id: sheet

    property var model: null

    spacing: 0
    // The sheet takes the keys while none of its fields has them.
    focus: true

    Keys.onReturnPressed: sheet.model.save()
    Keys.onEnterPressed: sheet.model.save()
    Keys.onEscapePressed: sheet.model.cancel()

    Label {
        objectName: "sheetTitle"
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.bottomMargin: 10
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Edit Launcher")
        font.bold: true
        font.pixelSize: 14
    }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: sheet.palette.mid; opacity: 0.4 }
    ScrollView {
        id: scroll
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentWidth: availableWidth
        ColumnLayout {
            width: scroll.availableWidth - 8
            x: 4
            spacing: 16
            Item { implicitHeight: 4 }
            Loader {
                active: sheet.model !== null && sheet.model.isHotkey
                visible: active
                Layout.fillWidth: true
                sourceComponent: HotkeyTriggerForm { form: sheet.model.form }
            }
            ColumnLayout {
                objectName: "launcherSummary"
                visible: sheet.model && !sheet.model.isHotkey
                Layout.fillWidth: true
                spacing: 8
                Label {
                    text: sheet.model ? sheet.model.summaryTitle : ""
                    font.bold: true
                }
                Label {
                    objectName: "summaryDetail"
                    Layout.fillWidth: true
                    text: sheet.model ? sheet.model.summaryDetail : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: sheet.palette.placeholderText
                }
                Label {
                    visible: text !== ""
                    Layout.fillWidth: true
                    text: sheet.model ? sheet.model.summaryNote : ""
                    wrapMode: Text.Wrap
                    font.pixelSize: 11
                    color: "#c85a00"
                }
            }
        }
    }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: sheet.palette.mid; opacity: 0.4 }
    SheetButtons {
        Layout.fillWidth: true
        Layout.topMargin: 10
        primaryTitle: qsTr("Save")
        onPrimary: sheet.model.save()
        onCancel: sheet.model.cancel()
    }
}
