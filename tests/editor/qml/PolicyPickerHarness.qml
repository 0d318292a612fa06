import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/Qivra/Editor"

// The policy picker as a preferences section places it: without its link,
// then with it.
ApplicationWindow {
    width: 600
    height: 400
    visible: true
    title: "MCP policy"

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 24
        MCPGlobalPolicyPicker {
            objectName: "pickerWithoutLink"
            Layout.fillWidth: true
            security: pickerModel
        }
        MCPGlobalPolicyPicker {
            objectName: "pickerWithLink"
            Layout.fillWidth: true
            security: pickerModel
            showEditorLink: true
        }
        Item { Layout.fillHeight: true }
    }
}
