import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The About pane: name, version, tagline and the project's home page, where
// it has one.
ColumnLayout {
    id: page

    property string version
    property string homePage
    signal openPage()

    spacing: 16
    Item { implicitHeight: 40 }
    Image {
        Layout.alignment: Qt.AlignHCenter
        sourceSize: Qt.size(64, 64)
        source: "image://symbol/keyboard?color=" + encodeURIComponent(page.palette.highlight)
    }
    Label {
        Layout.alignment: Qt.AlignHCenter
        text: qsTr("Qivra Pro")
        font.bold: true
        font.pixelSize: 26
    }
    Label {
        objectName: "aboutVersion"
        Layout.alignment: Qt.AlignHCenter
        text: page.version
        color: page.palette.placeholderText
    }
    Label {
        Layout.alignment: Qt.AlignHCenter
        text: qsTr("Desktop Automation Utility for Linux")
        color: page.palette.placeholderText
    }
    Button {
        Layout.alignment: Qt.AlignHCenter
        visible: page.homePage !== ""
        flat: true
        text: page.homePage
        palette.buttonText: page.palette.highlight
        Accessible.name: qsTr("Open %1").arg(page.homePage)
        onClicked: page.openPage()
    }
    Item { Layout.fillHeight: true }
}
