import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The Preferences window's footer: the version and the manual button.
Rectangle {
    id: footer

    property string appVersionLabel
    signal help()

    implicitHeight: 36
    color: palette.window

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 8
        Label {
            objectName: "appVersionLabel"
            text: footer.appVersionLabel
            font.pixelSize: 11
            color: footer.palette.placeholderText
        }
        Item { Layout.fillWidth: true }
        HelpButton {
            objectName: "prefsHelp"
            onClicked: footer.help()
        }
    }
}
