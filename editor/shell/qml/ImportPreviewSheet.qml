import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// What files to import hold, before anything is imported: their counts,
// the commands that can run shell commands, scripts or AI requests, and the
// files that cannot be imported. `preview` is importPreviewData() or
// skillPreviewData(), which may name the title, the confirming button and a
// note, and offer the switch that turns the imported shortcuts on (off at
// first), the shortcuts already here (with Skip, the default, Replace and
// Keep Both) and the hotkeys already in use; the confirming button (the
// default) signals with the switch and that choice, and Cancel only
// signals. Shared by every import; its host gives it 480 by 360.
ColumnLayout {
    id: sheet

    property var preview: ({})
    readonly property var dangerous: preview.dangerousActions || []
    readonly property var refused: preview.notImportable || []
    readonly property var alreadyHere: preview.alreadyHere || []
    readonly property var hotkeyClashes: preview.hotkeyClashes || []

    signal cancelled()
    signal confirmed(bool turnOn, string duplicates)

    function confirm() {
        sheet.confirmed(turnOnSwitch.checked, duplicatesGroup.checkedButton.choice)
    }

    spacing: 16

    Keys.onReturnPressed: sheet.confirm()
    Keys.onEnterPressed: sheet.confirm()
    Keys.onEscapePressed: sheet.cancelled()

    Label {
        objectName: "importPreviewTitle"
        text: sheet.preview.title || qsTr("Import Preview")
        font.pixelSize: 20
        font.bold: true
    }
    Label {
        objectName: "importPreviewContents"
        Layout.fillWidth: true
        text: sheet.preview.contents || ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: sheet.palette.placeholderText
    }
    Label {
        objectName: "importPreviewNote"
        visible: text !== ""
        Layout.fillWidth: true
        text: sheet.preview.note || ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }
    Switch {
        id: turnOnSwitch
        objectName: "importPreviewTurnOn"
        visible: sheet.preview.offersTurningOn === true
        text: qsTr("Turn on the imported shortcuts")
        Accessible.name: text
    }
    ColumnLayout {
        objectName: "importPreviewAlreadyHere"
        visible: sheet.alreadyHere.length > 0
        Layout.fillWidth: true
        spacing: 2
        Label {
            Layout.fillWidth: true
            text: qsTr("Already here: %1").arg(sheet.alreadyHere.join(", "))
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.bold: true
        }
        ButtonGroup { id: duplicatesGroup }
        RowLayout {
            spacing: 12
            Repeater {
                model: [["skip", qsTr("Skip")], ["replace", qsTr("Replace")],
                        ["keepBoth", qsTr("Keep Both")]]
                RadioButton {
                    required property var modelData
                    readonly property string choice: modelData[0]
                    objectName: "importPreviewDuplicates-" + choice
                    text: modelData[1]
                    checked: choice === "skip"
                    ButtonGroup.group: duplicatesGroup
                    Accessible.name: text
                }
            }
        }
    }
    Repeater {
        model: sheet.hotkeyClashes
        Label {
            required property string modelData
            objectName: "importPreviewHotkeyClash"
            Layout.fillWidth: true
            text: modelData
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "#c64600"
        }
    }
    RowLayout {
        objectName: "importPreviewSafe"
        visible: sheet.dangerous.length === 0
        spacing: 6
        Image {
            sourceSize: Qt.size(16, 16)
            source: "image://symbol/checkmark.circle.fill?color=" + encodeURIComponent("#26a269")
        }
        Label {
            text: qsTr("No shell, script, or AI actions detected.")
            color: "#26a269"
        }
    }
    Label {
        visible: sheet.dangerous.length > 0
        text: qsTr("Potentially powerful actions:")
        font.bold: true
    }
    ListView {
        objectName: "importPreviewPowerful"
        visible: sheet.dangerous.length > 0
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: 120
        clip: true
        model: sheet.dangerous
        ScrollBar.vertical: ScrollBar {}
        delegate: Pane {
            required property var modelData
            width: ListView.view.width
            padding: 4
            Accessible.name: modelData.name + ", " + modelData.pluginClass
            ColumnLayout {
                spacing: 2
                Label {
                    text: modelData.name
                    textFormat: Text.PlainText
                }
                Label {
                    text: modelData.pluginClass
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: sheet.palette.placeholderText
                }
            }
        }
    }
    ColumnLayout {
        objectName: "importPreviewRefused"
        visible: sheet.refused.length > 0
        Layout.fillWidth: true
        spacing: 2
        Label {
            text: qsTr("Not importable:")
            font.bold: true
        }
        Repeater {
            model: sheet.refused
            Label {
                required property string modelData
                Layout.fillWidth: true
                text: modelData
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "#c01c28"
            }
        }
    }
    Item {
        visible: sheet.dangerous.length === 0
        Layout.fillHeight: true
    }
    RowLayout {
        Layout.fillWidth: true
        Item { Layout.fillWidth: true }
        Button {
            objectName: "importPreviewCancel"
            text: qsTr("Cancel")
            Accessible.name: qsTr("Cancel")
            onClicked: sheet.cancelled()
        }
        Button {
            objectName: "importPreviewImport"
            text: sheet.preview.confirmText || qsTr("Import")
            Accessible.name: text
            highlighted: true
            onClicked: sheet.confirm()
        }
    }
}
