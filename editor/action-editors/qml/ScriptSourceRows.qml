import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The rows the two script forms share: the "Source:" picker, then the text
// box with its caption and example (run mode 1) or the script-file row.
// `form` is the CommandForm they stand in.
ColumnLayout {
    id: rows

    required property var form
    property string pickerHelp: ""
    property string textKey: ""
    property string textCaption: ""
    property string textName: ""
    property string example: ""
    property int textHeight: 100
    property string fileHelp: ""
    property string fileCaption: ""
    property var browser: null

    spacing: 8
    Layout.fillWidth: true
    EditorPicker {
        objectName: "sourcePicker"
        Layout.fillWidth: true
        label: qsTr("Source:")
        help: rows.pickerHelp
        options: rows.form.view.options
        selection: rows.form.view.picked
        onPicked: value => rows.form.model.pick(value)
    }
    FormCaption {
        visible: rows.form.shows(rows.textKey)
        text: rows.textCaption
    }
    BorderedTextEditor {
        objectName: "scriptTextBox"
        visible: rows.form.shows(rows.textKey)
        Layout.fillWidth: true
        minHeight: rows.textHeight
        font.family: "monospace"
        accessibleName: rows.textName
        text: rows.form.model ? (rows.form.model.revision, rows.form.model.stringValue(rows.textKey, "")) : ""
        onEdited: text => rows.form.model.setString(rows.textKey, text)
    }
    FormCaption {
        visible: rows.form.shows(rows.textKey)
        text: rows.example
    }
    FileBrowseRow {
        objectName: "scriptFileRow"
        visible: rows.form.shows("scriptPath")
        Layout.fillWidth: true
        label: qsTr("Script file:")
        browser: rows.browser
        path: rows.form.model ? (rows.form.model.revision, rows.form.model.stringValue("scriptPath", "")) : ""
        onChosen: (path, name) => rows.form.model.setString("scriptPath", path)
        ToolTip.visible: fileHover.hovered
        ToolTip.text: rows.fileHelp
        ToolTip.delay: 600
        HoverHandler { id: fileHover }
    }
    FormCaption {
        visible: rows.form.shows("scriptPath")
        text: rows.fileCaption
    }
}
