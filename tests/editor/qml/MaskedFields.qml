import QtQuick
import QtQuick.Controls

// Text fields in each echo mode, each holding the same key; the last one
// is unmasked now but says it may be masked.
ApplicationWindow {
    width: 400
    height: 300
    visible: true
    id: window
    property string typed: "sk-sentinel-4711"
    Column {
        TextField {
            objectName: "passwordField"
            echoMode: TextInput.Password
            text: window.typed
            Accessible.name: "Password field"
        }
        TextField {
            objectName: "echoOnEditField"
            echoMode: TextInput.PasswordEchoOnEdit
            text: window.typed
            Accessible.name: "Echo on edit field"
        }
        TextField {
            objectName: "noEchoField"
            echoMode: TextInput.NoEcho
            text: window.typed
            Accessible.name: "No echo field"
        }
        TextInput {
            objectName: "passwordInput"
            width: 200
            height: 20
            echoMode: TextInput.Password
            text: window.typed
            Accessible.name: "Password input"
        }
        TextField {
            objectName: "shownField"
            text: window.typed
            Accessible.name: "Shown field"
        }
        TextField {
            objectName: "revealedField"
            property bool secret: true
            text: window.typed
            Accessible.name: "Revealed field"
        }
    }
}
