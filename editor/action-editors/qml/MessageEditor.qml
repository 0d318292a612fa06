import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a message command ("MessageShortcut"): the alert's texts and
// what each button does.
CommandForm {
    id: form

    readonly property var buttonActions: [{text: qsTr("Continue"), value: 0}, {text: qsTr("Stop shortcut"), value: 1}]

    component ButtonRow: RowLayout {
        id: buttonRow
        property string label: ""
        property string labelKey: ""
        property string actionKey: ""
        property string placeholder: ""
        property string help: ""
        spacing: 8
        FormTextField {
            model: form.model
            label: buttonRow.label
            key: buttonRow.labelKey
            placeholder: buttonRow.placeholder
            fieldWidth: 100
            help: buttonRow.help
        }
        EditorPicker {
            objectName: buttonRow.objectName !== "" ? buttonRow.objectName + "Action" : ""
            label: "→"
            boxWidth: 130
            accessibleName: buttonRow.label.replace(/:$/, "") + " " + qsTr("action")
            options: form.buttonActions
            selection: form.model ? (form.model.revision, form.model.intValue(buttonRow.actionKey, 0)) : 0
            onPicked: value => form.model.setInt(buttonRow.actionKey, value)
        }
    }

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Display Message")
    }
    FormCaption {
        objectName: "commandHelp"
        text: form.view.help
    }
    FormTextField {
        objectName: "titleRow"
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Title:")
        key: "title"
        placeholder: qsTr("Alert title")
    }
    FormTextField {
        objectName: "messageRow"
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Message:")
        key: "message1"
        placeholder: qsTr("Primary message text")
    }
    FormTextField {
        objectName: "detailRow"
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Detail:")
        key: "message2"
        placeholder: qsTr("Secondary message text (optional)")
    }
    MenuSeparator { Layout.fillWidth: true }
    FormCaption { text: qsTr("Buttons:") }
    ButtonRow {
        objectName: "button1"
        label: qsTr("Button 1:")
        labelKey: "button1Label"
        actionKey: "button1Action"
        placeholder: qsTr("OK")
        help: qsTr("First button label and what happens when clicked.")
    }
    ButtonRow {
        objectName: "button2"
        label: qsTr("Button 2:")
        labelKey: "button2Label"
        actionKey: "button2Action"
        placeholder: qsTr("(none)")
        help: qsTr("Second button. Leave blank for no second button.")
    }
    Item { Layout.fillHeight: true }
}
