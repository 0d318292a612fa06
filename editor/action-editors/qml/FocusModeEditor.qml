import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a Do Not Disturb command ("FocusModeAction").
CommandForm {
    id: form

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Focus Mode")
    }
    EditorPicker {
        objectName: "commandPicker"
        Layout.fillWidth: true
        label: qsTr("Command:")
        help: qsTr("Turns Do Not Disturb on or off.")
        options: form.view.options
        selection: form.view.picked
        onPicked: value => form.model.pick(value)
    }
    FormCaption {
        objectName: "commandHelp"
        text: form.view.help
    }
    FormTextField {
        objectName: "focusNameRow"
        visible: form.shows("focusName")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Focus:")
        key: "focusName"
        placeholder: qsTr("Work")
        help: form.view.help
    }
    Item {
        Layout.fillHeight: true
    }
}
