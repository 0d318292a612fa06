import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a network command ("NetworkShortcut"): a NetworkManager
// connection to switch to, the connections menu, or a network volume to
// mount. The password field is write-only: it never shows the stored one.
CommandForm {
    id: form

    // One for each showing: it keeps the password found then.
    readonly property var secret: model ? model.secretField("password") : null

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Network Command")
    }
    EditorPicker {
        objectName: "commandPicker"
        Layout.fillWidth: true
        label: qsTr("Command:")
        options: form.view.options
        selection: form.view.picked
        onPicked: value => form.model.pick(value)
    }
    FormCaption {
        objectName: "commandHelp"
        text: form.view.help
    }
    FormTextField {
        objectName: "locationRow"
        visible: form.shows("locationName")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Location:")
        key: "locationName"
        placeholder: qsTr("Wired connection 1")
        help: qsTr("The name of a NetworkManager connection, as nmcli connection show lists it.")
    }
    FormTextField {
        objectName: "serverRow"
        visible: form.shows("server")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Server:")
        key: "server"
        placeholder: "smb://nas.local/Share"
        help: qsTr("Network server address, for example smb://nas.local or afp://files.local.")
    }
    FormTextField {
        objectName: "directoryRow"
        visible: form.shows("directory")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Directory:")
        key: "directory"
        placeholder: qsTr("ShareName")
        help: qsTr("Share or folder on the server. Leave blank if the server URL already includes it.")
    }
    FormTextField {
        objectName: "usernameRow"
        visible: form.shows("username")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Username:")
        key: "username"
        placeholder: qsTr("(optional)")
    }
    RowLayout {
        objectName: "passwordRow"
        visible: form.shows("password")
        spacing: 8
        Layout.fillWidth: true
        Label {
            text: qsTr("Password:")
            horizontalAlignment: Text.AlignRight
            Layout.preferredWidth: 100
            textFormat: Text.PlainText
        }
        TextField {
            objectName: "passwordField"
            Layout.fillWidth: true
            echoMode: TextInput.Password
            placeholderText: form.secret ? form.secret.placeholder : ""
            onTextEdited: form.secret.edit(text)
            readonly property string maskedName: qsTr("Password")
            Accessible.name: maskedName
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Leave username and password blank to connect as a guest.")
            ToolTip.delay: 600
        }
        Button {
            objectName: "forgetPasswordButton"
            visible: form.secret !== null && form.secret.saved
            text: qsTr("Forget Password")
            Accessible.name: text
            onClicked: form.secret.forget()
        }
    }
    Item { Layout.fillHeight: true }
}
