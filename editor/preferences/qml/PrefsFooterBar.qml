import QtQuick
import QtQuick.Controls

// The Preferences window's footer: the version and the manual button.
Rectangle {
    id: footer

    property string appVersionLabel
    signal help()

    implicitHeight: 36
    color: palette.window

    Text {
        objectName: "appVersionLabel"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: footer.appVersionLabel
        font.pixelSize: 11
        color: footer.palette.placeholderText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    HelpButton {
        objectName: "prefsHelp"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        onClicked: footer.help()
    }
}
