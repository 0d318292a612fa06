import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The reference manuals over a ReferenceManualsModel (`model`): the list,
// newest first, and the three ways to add one.
ColumnLayout {
    id: view

    required property var model

    spacing: 12
    PrefsHeading { level: 2; text: qsTr("Reference Manuals") }
    Label {
        Layout.fillWidth: true
        text: qsTr("Add manuals for any app or topic. The AI Coach includes them when answering questions — alongside the built-in Qivra manual.")
        wrapMode: Text.Wrap
        opacity: 0.7
    }
    Label {
        visible: view.model.rows.length === 0
        text: qsTr("No reference manuals added yet.")
        font.pixelSize: 11
        opacity: 0.7
    }
    Repeater {
        model: view.model.rows
        delegate: Pane {
            id: manualRow
            required property var modelData
            required property int index
            Layout.fillWidth: true
            padding: 8
            background: Rectangle { radius: 8; color: Qt.rgba(0.5, 0.5, 0.5, 0.06) }
            RowLayout {
                width: manualRow.availableWidth
                ColumnLayout {
                    spacing: 2
                    Label { text: modelData.title; textFormat: Text.PlainText; font.weight: Font.Medium }
                    Label { text: modelData.sourceLabel; textFormat: Text.PlainText; font.pixelSize: 11; opacity: 0.7 }
                }
                Item { Layout.fillWidth: true }
                ToolButton {
                    icon.source: "image://symbol/trash?color=" + encodeURIComponent("#c01c28")
                    Accessible.name: qsTr("Remove manual %1").arg(modelData.title)
                    ToolTip.text: Accessible.name
                    ToolTip.visible: hovered
                    onClicked: view.model.remove(index)
                }
            }
        }
    }
    RowLayout {
        spacing: 8
        Button { text: qsTr("Add Manual File…"); onClicked: view.model.addManualFile() }
        Button { text: qsTr("Add from Applications…"); onClicked: view.model.addFromApplications() }
    }
    RowLayout {
        spacing: 8
        TextField {
            Layout.preferredWidth: 240
            placeholderText: qsTr("Or type app name (e.g. gedit)")
            Accessible.name: qsTr("Application name")
            text: view.model.appNameInput
            onTextEdited: view.model.appNameInput = text
        }
        Button {
            text: qsTr("Import Help")
            enabled: view.model.canImportHelp
            onClicked: view.model.importHelp()
        }
    }
}
