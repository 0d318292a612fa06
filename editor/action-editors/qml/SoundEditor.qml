import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a sound command ("SoundShortcut"): a sound of the desktop's
// sound theme or a file, or a volume change.
CommandForm {
    id: form

    property var browser: typeof browserPanels !== "undefined" ? browserPanels : null

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Sound Command")
    }
    EditorPicker {
        objectName: "commandPicker"
        Layout.fillWidth: true
        label: qsTr("Command:")
        help: qsTr("Play a sound or adjust the system volume.")
        options: form.view.options
        selection: form.view.picked
        onPicked: value => form.model.pick(value)
    }
    EditorPicker {
        objectName: "soundPicker"
        visible: form.shows("soundName")
        Layout.fillWidth: true
        label: qsTr("Sound:")
        help: qsTr("Pick a sound of the desktop's sound theme.")
        options: form.view.choices.map(name => ({text: name === "" ? qsTr("(custom file)") : name, value: name}))
        selection: form.model ? (form.model.revision, form.model.stringValue("soundName", "")) : ""
        onPicked: value => form.model.setString("soundName", value)
    }
    FileBrowseRow {
        objectName: "soundFileRow"
        visible: form.shows("soundPath")
        Layout.fillWidth: true
        label: qsTr("Sound file:")
        browser: form.browser
        path: form.model ? (form.model.revision, form.model.stringValue("soundPath", "")) : ""
        onChosen: (path, name) => form.model.setString("soundPath", path)
        ToolTip.visible: hover.hovered && ToolTip.text !== ""
        ToolTip.text: qsTr("Path to a custom sound file (.oga, .ogg, .wav, etc.).")
        ToolTip.delay: 600
        HoverHandler { id: hover }
    }
    FormCaption {
        objectName: "commandHelp"
        visible: text !== ""
        text: form.view.help
    }
    Item { Layout.fillHeight: true }
}
