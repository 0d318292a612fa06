import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of an AppleScript command ("AppleScriptShortcut"). The rows edit
// stored commands; the note says whether this system can run them. No
// example script: Linux runs none.
CommandForm {
    id: form

    property var browser: typeof browserPanels !== "undefined" ? browserPanels : null

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("AppleScript")
    }
    FormCaption {
        objectName: "scriptStatusNote"
        visible: form.view.note !== ""
        text: form.view.note
    }
    ScriptSourceRows {
        form: form
        browser: form.browser
        pickerHelp: qsTr("Run AppleScript you type here, or run a .scpt / .applescript file.")
        textKey: "script"
        textCaption: qsTr("Script:")
        textName: qsTr("Script")
        textHeight: 150
        fileHelp: qsTr("Path to a compiled .scpt or a text .applescript file.")
        fileCaption: qsTr("Runs a compiled .scpt or a text .applescript file.")
    }
    Item { Layout.fillHeight: true }
}
