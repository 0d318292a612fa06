import QtQuick
import QtQuick.Controls

// Text fields in each echo mode, each holding the same secret.
ApplicationWindow {
    width: 400
    height: 300
    visible: true
    property string secret: "sk-sentinel-4711"
    Column {
        TextField {
            objectName: "passwordField"
            echoMode: TextInput.Password
            text: secret
            Accessible.name: "Password field"
        }
        TextField {
            objectName: "echoOnEditField"
            echoMode: TextInput.PasswordEchoOnEdit
            text: secret
            Accessible.name: "Echo on edit field"
        }
        TextField {
            objectName: "noEchoField"
            echoMode: TextInput.NoEcho
            text: secret
            Accessible.name: "No echo field"
        }
        TextInput {
            objectName: "passwordInput"
            width: 200
            height: 20
            echoMode: TextInput.Password
            text: secret
            Accessible.name: "Password input"
        }
        TextField {
            objectName: "shownField"
            text: secret
            Accessible.name: "Shown field"
        }
    }
}
