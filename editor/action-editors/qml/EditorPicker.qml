import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A labelled pop-up picker: the label in a 100-wide right-aligned column,
// then the options ({text, value}). A value no option carries shows none
// chosen. `picked(value)` reports the user's choice.
RowLayout {
    id: row

    property string label: ""
    property var options: []
    property var selection
    signal picked(var value)

    spacing: 8
    Label {
        text: row.label
        horizontalAlignment: Text.AlignRight
        Layout.preferredWidth: 100
        textFormat: Text.PlainText
    }
    ComboBox {
        id: box
        objectName: row.objectName !== "" ? row.objectName + "Box" : ""
        Layout.fillWidth: true
        model: row.options
        textRole: "text"
        valueRole: "value"
        currentIndex: {
            for (let i = 0; i < row.options.length; ++i)
                if (row.options[i].value === row.selection)
                    return i
            return -1
        }
        displayText: currentIndex < 0 ? "" : currentText
        onActivated: index => row.picked(row.options[index].value)
        Accessible.name: row.label
    }
}
