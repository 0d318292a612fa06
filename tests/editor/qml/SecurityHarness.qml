import QtQuick
import QtQuick.Controls
import "qrc:/Qivra/Editor"

// The editor's security area in a window of its own, at the editor's size.
ApplicationWindow {
    width: 1100
    height: 700
    visible: true
    title: "MCP Security"

    SecurityView {
        anchors.fill: parent
        security: securityModel
    }
}
