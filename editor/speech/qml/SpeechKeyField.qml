import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A write-only key field over a SecretFieldModel (`key`) whose key lives in
// the keyring alone: the masked field, "Save Key", "Clear" while a key is
// stored, and a green "Saved". The stored key never comes back here.
ColumnLayout {
    id: field

    required property var key
    // "ElevenLabs", "Meta", "Google".
    required property string service

    spacing: 4
    RowLayout {
        spacing: 8
        Label { text: qsTr("API key") }
        Item { Layout.fillWidth: true }
        TextField {
            objectName: field.service + "KeyField"
            Layout.preferredWidth: 240
            echoMode: TextInput.Password
            placeholderText: field.key.placeholder
            text: field.key.typed
            onTextEdited: field.key.edit(text)
            onAccepted: field.key.commit()
            readonly property string maskedName: qsTr("%1 API key").arg(field.service)
            Accessible.name: maskedName
        }
        Button {
            text: qsTr("Save Key")
            Accessible.name: qsTr("Save %1 key").arg(field.service)
            onClicked: field.key.commit()
        }
        Button {
            visible: field.key.saved
            text: qsTr("Clear")
            Accessible.name: qsTr("Clear %1 key").arg(field.service)
            onClicked: field.key.forget()
        }
    }
    Label {
        visible: field.key.saved && field.key.typed === ""
        Layout.alignment: Qt.AlignRight
        text: qsTr("Saved")
        color: "#26a269"
        font.pixelSize: 11
    }
    Label {
        visible: field.key.message !== ""
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        text: field.key.message
        color: "#e66100"
        font.pixelSize: 11
    }
}
