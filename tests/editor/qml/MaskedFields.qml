import QtQuick
import QtQuick.Controls

// Text fields in each echo mode, each holding the same key; the last one
// is masked by a binding, as a field with a "Show key" button is.
ApplicationWindow {
    width: 400
    height: 300
    visible: true
    id: window
    property string typed: "sk-sentinel-4711"
    property bool masked: false
    Column {
        TextField {
            objectName: "passwordField"
            echoMode: TextInput.Password
            text: window.typed
            readonly property string maskedName: "Password field"
            Accessible.name: maskedName
        }
        TextField {
            objectName: "echoOnEditField"
            echoMode: TextInput.PasswordEchoOnEdit
            text: window.typed
            readonly property string maskedName: "Echo on edit field"
            Accessible.name: maskedName
        }
        TextField {
            objectName: "noEchoField"
            echoMode: TextInput.NoEcho
            text: window.typed
            readonly property string maskedName: "No echo field"
            Accessible.name: maskedName
        }
        TextInput {
            objectName: "passwordInput"
            width: 200
            height: 20
            echoMode: TextInput.Password
            text: window.typed
            readonly property string maskedName: "Password input"
            Accessible.name: maskedName
        }
        TextField {
            objectName: "shownField"
            text: window.typed
            readonly property string maskedName: "Shown field"
            Accessible.name: maskedName
        }
        TextField {
            objectName: "revealedField"
            echoMode: window.masked ? TextInput.Password : TextInput.Normal
            text: window.typed
            readonly property string maskedName: "Revealed field"
            Accessible.name: maskedName
        }
    }
}
