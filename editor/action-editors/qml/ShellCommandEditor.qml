import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a shell command ("CommandShortcut"): typed text or a command
// file, in the background or in a terminal window.
CommandForm {
    id: form

    property var browser: typeof browserPanels !== "undefined" ? browserPanels : null

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Shell Command")
    }
    ScriptSourceRows {
        form: form
        browser: form.browser
        pickerHelp: qsTr("Run a command you type here, or run the contents of a script file.")
        textKey: "command"
        textCaption: form.view.note
        textName: qsTr("Command")
        example: qsTr("Example: echo hello    or    touch ~/Desktop/qivra-shell-test.txt")
        fileHelp: qsTr("Path to a text file of shell commands (.sh, .zsh, .txt).")
        fileCaption: qsTr("Runs the file’s text as a shell command. Example file: echo hello")
    }
    FormToggle {
        objectName: "runInTerminalToggle"
        model: form.model
        key: "runInTerminal"
        Layout.leftMargin: 0
        text: qsTr("Run in a terminal window")
        help: qsTr("Open a terminal window and run the command there so you can see the output. Leave off to run in the background.")
    }
    Item { Layout.fillHeight: true }
}
