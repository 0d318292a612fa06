import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A labelled pop-up picker: the label in a 100-wide right-aligned column,
// then the options ({text, value, divider}; a divider is a disabled line).
// A value no option carries shows none chosen. `picked(value)` reports the
// user's choice; `help` shows on hover.
RowLayout {
    id: row

    property string label: ""
    property var options: []
    property var selection
    property string help: ""
    // What a screen reader calls the picker: its label, else the label
    // shown beside it by the form, else its help.
    property string accessibleName: label !== "" ? label.replace(/:$/, "") : help
    property int boxWidth: -1
    signal picked(var value)

    spacing: 8
    Label {
        text: row.label
        horizontalAlignment: Text.AlignRight
        Layout.preferredWidth: 100
        textFormat: Text.PlainText
        visible: row.label !== ""
    }
    ComboBox {
        id: box
        objectName: row.objectName !== "" ? row.objectName + "Box" : ""
        Layout.fillWidth: row.boxWidth < 0
        Layout.preferredWidth: row.boxWidth < 0 ? -1 : row.boxWidth
        model: row.options
        textRole: "text"
        valueRole: "value"
        currentIndex: {
            for (let i = 0; i < row.options.length; ++i)
                if (!row.options[i].divider && row.options[i].value === row.selection)
                    return i
            return -1
        }
        displayText: currentIndex < 0 ? "" : currentText
        onActivated: index => row.picked(row.options[index].value)
        Accessible.name: row.accessibleName
        ToolTip.visible: row.help !== "" && hovered && !popup.visible
        ToolTip.text: row.help
        ToolTip.delay: 600
        delegate: ItemDelegate {
            required property var modelData
            required property int index
            width: ListView.view ? ListView.view.width : implicitWidth
            enabled: !modelData.divider
            height: modelData.divider ? 9 : implicitHeight
            text: modelData.divider ? "" : modelData.text
            highlighted: box.highlightedIndex === index
            contentItem: Item {
                implicitHeight: modelData.divider ? 9 : label.implicitHeight
                Rectangle {
                    visible: modelData.divider === true
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 1
                    color: box.palette.mid
                }
                Label {
                    id: label
                    visible: !modelData.divider
                    text: modelData.divider ? "" : modelData.text
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
}
