import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The MCP policy preset over a SecurityViewModel (`security`): the level
// picker, what the level means, how MCP clients meet "Ask", and, with
// `showEditorLink`, the way to the editor's per-tool settings. It reads the
// policy and the audit log again each time it shows.
ColumnLayout {
    id: picker

    required property var security
    property bool showEditorLink: false

    spacing: 8

    function refresh() {
        if (picker.visible && picker.security)
            picker.security.reload()
    }
    onVisibleChanged: refresh()
    Component.onCompleted: refresh()

    RowLayout {
        Layout.fillWidth: true
        Label {
            text: qsTr("MCP policy")
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
        Item { Layout.fillWidth: true }
        ComboBox {
            id: levelPicker
            objectName: "mcpPolicyLevel"
            Layout.preferredWidth: 140
            font.pixelSize: 11
            model: picker.security ? picker.security.levelNames : []
            currentIndex: picker.security ? picker.security.globalLevel : -1
            Accessible.name: qsTr("MCP policy")
            onActivated: index => {
                picker.security.chooseLevel(index)
                // The shown level is the one in effect, also when a save failed.
                levelPicker.currentIndex = Qt.binding(() => picker.security ? picker.security.globalLevel : -1)
            }
        }
    }
    Label {
        objectName: "mcpPolicySummary"
        Layout.fillWidth: true
        text: picker.security ? picker.security.levelSummary : ""
        font.pixelSize: 11
        color: picker.palette.placeholderText
    }
    Label {
        Layout.fillWidth: true
        text: picker.security ? picker.security.note : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 11
        color: picker.palette.placeholderText
    }
    Button {
        objectName: "mcpPerToolSettings"
        visible: picker.showEditorLink
        text: qsTr("Per-tool settings and audit log…")
        Accessible.name: qsTr("Per-tool settings and audit log…")
        font.pixelSize: 11
        onClicked: picker.security.openEditorSecurity()
    }
}
