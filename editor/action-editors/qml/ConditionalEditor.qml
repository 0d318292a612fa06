import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a condition ("ConditionalAction").
CommandForm {
    id: form

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Conditional Logic")
    }
    EditorPicker {
        objectName: "conditionPicker"
        Layout.fillWidth: true
        label: qsTr("Condition:")
        options: form.view.options
        selection: form.view.picked
        onPicked: value => form.model.pick(value)
    }
    FormToggle {
        objectName: "negateToggle"
        model: form.model
        key: "negate"
        text: qsTr("Negate (NOT)")
    }
    FormTextField {
        objectName: "patternRow"
        visible: form.shows("pattern")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Pattern:")
        key: "pattern"
        placeholder: qsTr("Pattern")
    }
    FormTextField {
        objectName: "pathRow"
        visible: form.shows("path")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("File path:")
        key: "path"
        placeholder: qsTr("File path")
    }
    FormTextField {
        objectName: "appNameRow"
        visible: form.shows("appName")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Application:")
        key: "appName"
        placeholder: qsTr("Application name")
    }
    FormTextField {
        objectName: "envVarRow"
        visible: form.shows("envVar")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Variable:")
        key: "envVar"
        placeholder: qsTr("Variable name")
    }
    FormTextField {
        objectName: "expectedRow"
        visible: form.shows("expected")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Expected:")
        key: "expected"
        placeholder: qsTr("Expected value")
    }
    RowLayout {
        objectName: "hoursRow"
        visible: form.shows("hours")
        Layout.leftMargin: 108
        spacing: 8
        Label { text: qsTr("Between"); textFormat: Text.PlainText }
        FormNumberField {
            objectName: "startHourField"
            Layout.preferredWidth: 50
            model: form.model
            key: "startHour"
            fallback: 0
            whole: true
            placeholderText: qsTr("start")
            accessibleName: qsTr("Start hour")
        }
        Label { text: qsTr("and"); textFormat: Text.PlainText }
        FormNumberField {
            objectName: "endHourField"
            Layout.preferredWidth: 50
            model: form.model
            key: "endHour"
            fallback: 24
            whole: true
            placeholderText: qsTr("end")
            accessibleName: qsTr("End hour")
        }
        Label { text: qsTr("hour"); textFormat: Text.PlainText }
    }
    EditorPicker {
        objectName: "dayPicker"
        visible: form.shows("dayOfWeek")
        Layout.fillWidth: true
        label: qsTr("Day:")
        options: form.view.choices.map((name, index) => ({text: name, value: index + 1, divider: false}))
        selection: form.model ? (form.model.revision, form.model.intValue("dayOfWeek", 1)) : 1
        onPicked: value => form.model.setInt("dayOfWeek", value)
    }
    FormCaption {
        objectName: "commandHelp"
        text: form.view.help
    }
    Item {
        Layout.fillHeight: true
    }
}
