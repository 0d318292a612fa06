import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The "Zov Eziva Agent" group over a ZovEzivaPrefsModel (`model`).
GroupBox {
    id: group

    required property var model

    title: qsTr("Zov Eziva Agent")
    Component.onCompleted: model.appeared()
    ColumnLayout {
        width: parent.width
        spacing: 10
        PrefsToggle {
            text: qsTr("Look at the front app before answering")
            checked: group.model.agentEnabled
            onToggled: group.model.agentEnabled = checked
        }
        Label {
            Layout.fillWidth: true
            text: qsTr("Zov Eziva Agent uses read-only tools (list_apps, read_screen) to peek at the pointed app before the coach replies. It never clicks or types. All implemented guide features remain available; automation still requires your normal permissions and approvals. Off by default.")
            wrapMode: Text.Wrap
            font.pixelSize: 11
            opacity: 0.7
        }
    }
}
