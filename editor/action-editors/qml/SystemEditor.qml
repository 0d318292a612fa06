import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a system command ("SystemShortcut"); for sleep, the wake
// options the command keeps (no wake can be scheduled here).
CommandForm {
    id: form

    readonly property string noWake: qsTr("Qivra Pro cannot schedule a wake.")

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("System Command")
    }
    EditorPicker {
        objectName: "commandPicker"
        Layout.fillWidth: true
        label: qsTr("Command:")
        help: qsTr("Choose the system action to perform.")
        options: form.view.options
        selection: form.view.picked
        onPicked: value => form.model.pick(value)
    }
    FormCaption {
        objectName: "commandHelp"
        text: form.view.help
    }
    MenuSeparator {
        visible: form.shows("wake")
        Layout.fillWidth: true
    }
    FormCaption {
        visible: form.shows("wake")
        text: qsTr("Wake options:")
    }
    EditorPicker {
        objectName: "wakePicker"
        visible: form.shows("wake")
        Layout.fillWidth: true
        label: qsTr("Wake:")
        help: form.noWake
        options: [{text: qsTr("Don't schedule a wake"), value: 0}, {text: qsTr("Wake after delay"), value: 1},
                  {text: qsTr("Wake at date/time"), value: 2}]
        selection: form.model ? (form.model.revision, form.model.intValue("sleepWakeType", 0)) : 0
        onPicked: value => form.model.setInt("sleepWakeType", value)
    }
    RowLayout {
        objectName: "wakeDelayRow"
        visible: form.shows("wakeDelay")
        spacing: 6
        Layout.leftMargin: 20
        Repeater {
            model: [[qsTr("Days:"), "wakeDays"], [qsTr("Hours:"), "wakeHours"], [qsTr("Min:"), "wakeMinutes"],
                    [qsTr("Sec:"), "wakeSeconds"]]
            RowLayout {
                required property var modelData
                spacing: 4
                Label { text: modelData[0] }
                FormNumberField {
                    model: form.model
                    key: modelData[1]
                    whole: true
                    placeholderText: "0"
                    Layout.preferredWidth: 40
                    accessibleName: modelData[0].replace(/:$/, "")
                    ToolTip.visible: hovered
                    ToolTip.text: form.noWake
                    ToolTip.delay: 600
                }
            }
        }
    }
    RowLayout {
        visible: form.shows("wakeDate")
        spacing: 6
        Layout.leftMargin: 20
        FormTextField {
            model: form.model
            label: qsTr("Wake date:")
            key: "wakeDate"
            placeholder: "2025-12-31"
            fieldWidth: 120
            help: form.noWake
        }
        FormTextField {
            model: form.model
            label: qsTr("Time:")
            key: "wakeTime"
            placeholder: "08:00"
            fieldWidth: 80
            help: form.noWake
        }
    }
    Item { Layout.fillHeight: true }
}
