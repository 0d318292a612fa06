import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of the product's own commands ("QivraShortcut").
CommandForm {
    id: form

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Qivra Control")
    }
    EditorPicker {
        objectName: "commandPicker"
        Layout.fillWidth: true
        label: qsTr("Command:")
        options: form.view.options
        selection: form.view.picked
        onPicked: value => form.model.pick(value)
    }
    FormCaption {
        objectName: "commandHelp"
        text: form.view.help
    }
    FormTextField {
        objectName: "shortcutNameRow"
        visible: form.shows("shortcutName")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Name:")
        key: "shortcutName"
        placeholder: qsTr("Shortcut name")
        help: qsTr("The exact name of a shortcut in this library.")
    }
    Item {
        Layout.fillHeight: true
    }
}
