import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A sheet's closing row: Cancel, then the primary button on the right.
RowLayout {
    id: buttons

    property string primaryTitle: qsTr("OK")
    property bool primaryEnabled: true
    signal primary()
    signal cancel()

    Item { Layout.fillWidth: true }
    Button {
        objectName: "sheetCancel"
        text: qsTr("Cancel")
        Accessible.name: text
        onClicked: buttons.cancel()
    }
    Button {
        objectName: "sheetPrimary"
        text: buttons.primaryTitle
        Accessible.name: text
        highlighted: true
        enabled: buttons.primaryEnabled
        onClicked: buttons.primary()
    }
}
