import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The "Zov Eziva" group over a ZovEzivaPrefsModel (`model`): the three
// guide switches, setup and Permissions, and the copy of the guide session.
GroupBox {
    id: group

    required property var model

    title: qsTr("Zov Eziva")
    ColumnLayout {
        width: parent.width
        spacing: 12
        Label {
            Layout.fillWidth: true
            text: qsTr("Optional help for controls in Qivra and other apps. These settings do not change your shortcuts.")
            wrapMode: Text.Wrap
            opacity: 0.7
        }
        PrefsToggle {
            text: qsTr("Show Live Guide Overlay")
            help: qsTr("Show contextual help near the control under the pointer.")
            checked: group.model.overlayEnabled
            onToggled: group.model.overlayEnabled = checked
        }
        PrefsToggle {
            text: qsTr("Speak Under Pointer")
            help: qsTr("Speak an explanation after the pointer pauses over a control. Requires the overlay.")
            enabled: group.model.speakAvailable
            checked: group.model.speakUnderPointer
            onToggled: group.model.speakUnderPointer = checked
        }
        PrefsToggle {
            text: qsTr("Explain via Qivra Hotkey (Super+Alt+E)")
            help: qsTr("Press Super+Alt+E to ask about the control under the pointer.")
            checked: group.model.explainHotkeyEnabled
            onToggled: group.model.explainHotkeyEnabled = checked
        }
        RowLayout {
            spacing: 10
            Button {
                text: qsTr("Set Up Verbal Zov Eziva…")
                onClicked: group.model.requestSetup()
            }
            Button {
                text: qsTr("Permissions…")
                onClicked: group.model.openPermissions()
            }
        }
        Button {
            text: qsTr("Copy Zov Eziva Session")
            onClicked: group.model.copySession()
        }
        Label {
            Layout.fillWidth: true
            text: group.model.sessionNote
            wrapMode: Text.Wrap
            font.pixelSize: 11
            opacity: 0.7
        }
    }
}
