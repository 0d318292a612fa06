import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A labelled text field bound to one string entry of the command (or showing
// `shown` when set); `help` shows on hover.
RowLayout {
    id: row

    property var model: null
    property string label: ""
    property string key: ""
    property string placeholder: ""
    property string help: ""
    property var shown: undefined
    property int fieldWidth: -1
    default property alias trailing: tail.data

    spacing: 8
    Label {
        text: row.label
        horizontalAlignment: Text.AlignRight
        Layout.preferredWidth: 100
        textFormat: Text.PlainText
    }
    TextField {
        objectName: row.objectName !== "" ? row.objectName + "Field" : ""
        Layout.fillWidth: row.fieldWidth < 0
        Layout.preferredWidth: row.fieldWidth < 0 ? -1 : row.fieldWidth
        placeholderText: row.placeholder
        text: row.shown !== undefined ? row.shown
                                      : row.model ? (row.model.revision, row.model.stringValue(row.key, "")) : ""
        onTextEdited: row.model.setString(row.key, text)
        Accessible.name: row.label.replace(/:$/, "")
        ToolTip.visible: row.help !== "" && hovered
        ToolTip.text: row.help
        ToolTip.delay: 600
    }
    RowLayout {
        id: tail
        visible: children.length > 0
        spacing: 8
    }
}
