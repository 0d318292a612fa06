import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a pause or wait command ("PauseShortcut").
CommandForm {
    id: form

    property var browser: typeof browserPanels !== "undefined" ? browserPanels : null

    // A seconds field as the pause plugin reads it: typed text is stored at
    // once, text that is no number as 0.
    component SecondsRow: RowLayout {
        id: secondsRow
        property string label: ""
        property string key: ""
        property real fallback: 0
        property int fieldWidth: 80
        property string unit: qsTr("seconds")
        spacing: 8
        Label {
            text: secondsRow.label
            horizontalAlignment: Text.AlignRight
            Layout.preferredWidth: 100
            textFormat: Text.PlainText
        }
        TextField {
            objectName: secondsRow.objectName !== "" ? secondsRow.objectName + "Field" : ""
            Layout.preferredWidth: secondsRow.fieldWidth
            horizontalAlignment: Text.AlignRight
            placeholderText: String(secondsRow.fallback)
            text: form.model ? (form.model.revision, form.model.pauseNumberText(secondsRow.key, secondsRow.fallback)) : ""
            onTextEdited: form.model.setPauseNumber(secondsRow.key, text)
            Accessible.name: secondsRow.label.replace(/:$/, "")
        }
        Label {
            text: secondsRow.unit
            textFormat: Text.PlainText
        }
    }

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Pause / Wait")
    }
    EditorPicker {
        objectName: "commandPicker"
        Layout.fillWidth: true
        label: qsTr("Command:")
        help: qsTr("Pause execution or wait for a specific condition.")
        options: form.view.options
        selection: form.view.picked
        onPicked: value => form.model.pick(value)
    }
    SecondsRow {
        objectName: "durationRow"
        visible: form.shows("duration")
        label: qsTr("Duration:")
        key: "duration"
        fallback: 1
    }
    FormToggle {
        objectName: "randomToggle"
        visible: form.shows("random")
        model: form.model
        key: "random"
        text: qsTr("Random duration (up to max)")
    }
    SecondsRow {
        objectName: "maxDurationRow"
        visible: form.shows("maxDuration")
        label: qsTr("Max duration:")
        key: "maxDuration"
        fallback: 5
    }
    FormTextField {
        objectName: "applicationRow"
        visible: form.shows("appName")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Application:")
        key: "appName"
        placeholder: qsTr("e.g. Firefox")
    }
    AppBrowseRow {
        objectName: "applicationBrowseRow"
        visible: form.shows("appName")
        Layout.fillWidth: true
        browser: form.browser
        path: form.model ? (form.model.revision, form.model.stringValue("appName", "")) : ""
        onChosen: (path, name) => form.model.setString("appName", path)
        ToolTip.visible: browseHover.hovered
        ToolTip.text: qsTr("The application to watch for. Type a name or browse.")
        ToolTip.delay: 600
        HoverHandler { id: browseHover }
    }
    FormTextField {
        objectName: "titleRow"
        visible: form.shows("windowTitle")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Title:")
        key: "windowTitle"
        placeholder: qsTr("Window title text")
    }
    FormToggle {
        objectName: "ignoreCaseToggle"
        visible: form.shows("ignoreCase")
        model: form.model
        key: "ignoreCase"
        fallback: true
        text: qsTr("Ignore case")
        help: qsTr("Perform case-insensitive title matching.")
    }
    FormToggle {
        objectName: "invertToggle"
        visible: form.shows("invertCondition")
        model: form.model
        key: "invertCondition"
        text: qsTr("Invert condition (wait until NOT true)")
        help: qsTr("Wait until the opposite condition is met.")
    }
    SecondsRow {
        objectName: "timeoutRow"
        visible: form.shows("timeout")
        label: qsTr("Timeout:")
        key: "timeout"
        fallback: 0
        fieldWidth: 60
        unit: qsTr("seconds (0 = forever)")
        ToolTip.visible: timeoutHover.hovered
        ToolTip.text: qsTr("Maximum time to wait. 0 means wait indefinitely.")
        ToolTip.delay: 600
        HoverHandler { id: timeoutHover }
    }
    FormCaption {
        objectName: "commandHelp"
        visible: text !== ""
        text: form.view.help
    }
    Item { Layout.fillHeight: true }
}
