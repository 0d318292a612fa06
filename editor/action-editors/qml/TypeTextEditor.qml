import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a typing command ("KeyboardShortcut"): custom text, the date,
// a file's contents or the clipboard, how fast, and whether to paste. Every
// change of the custom text also asks the engine for its debounced save.
CommandForm {
    id: form

    property var browser: typeof browserPanels !== "undefined" ? browserPanels : null

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Type Text")
    }
    EditorPicker {
        objectName: "sourcePicker"
        Layout.fillWidth: true
        label: qsTr("Source:")
        help: qsTr("Choose what text to type into the frontmost application.")
        options: form.view.options
        selection: form.view.picked
        onPicked: value => form.model.pick(value)
    }
    BorderedTextEditor {
        objectName: "typeTextBox"
        visible: form.shows("text")
        Layout.fillWidth: true
        minHeight: 100
        font.family: "monospace"
        text: form.model ? (form.model.revision, form.model.stringValue("text", "")) : ""
        accessibleName: qsTr("Text to type")
        onEdited: text => {
            form.model.setString("text", text)
            form.model.schedulePersistChanges()
        }
    }
    FormCaption {
        visible: form.shows("tip")
        text: qsTr("Tip: Click Test to preview the text that will be typed.")
    }
    FormTextField {
        objectName: "dateFormatRow"
        visible: form.shows("dateFormat")
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Format:")
        key: "dateFormat"
        shown: form.model ? (form.model.revision, form.model.dateFormatForEditing()) : ""
        placeholder: "yyyy-MM-dd HH:mm:ss"
        help: qsTr("Use yyyy=year, yy=two-digit year, MM=month, dd=day. Quote literal text, for example 'TDP'yyMMdd. Original Qivra % codes also work.")
    }
    TextEdit {
        objectName: "dateExample"
        visible: form.shows("example")
        Layout.fillWidth: true
        Layout.leftMargin: 108
        readOnly: true
        selectByMouse: true
        text: form.view.note
        font.family: "monospace"
        font.pixelSize: 11
        color: palette.placeholderText
    }
    FileBrowseRow {
        objectName: "fileRow"
        visible: form.shows("filePath")
        Layout.fillWidth: true
        label: qsTr("File:")
        browser: form.browser
        path: form.model ? (form.model.revision, form.model.stringValue("filePath", "")) : ""
        onChosen: (path, name) => form.model.setString("filePath", path)
    }
    RowLayout {
        spacing: 8
        Label {
            text: qsTr("Speed:")
            horizontalAlignment: Text.AlignRight
            Layout.preferredWidth: 100
        }
        FormNumberField {
            objectName: "speedField"
            model: form.model
            key: "charsPerSecond"
            fallback: 100
            placeholderText: qsTr("chars/sec")
            accessibleName: qsTr("Speed")
            ToolTip.visible: hovered
            ToolTip.text: qsTr("How fast to type. Use lower values for apps that can't keep up.")
            ToolTip.delay: 600
        }
        Label { text: qsTr("characters/second") }
    }
    FormToggle {
        model: form.model
        key: "usePaste"
        text: qsTr("Use paste instead of typing (faster)")
        help: qsTr("Paste via Ctrl+V instead of simulating individual keystrokes. Faster but less natural.")
    }
    Item { Layout.fillHeight: true }
}
