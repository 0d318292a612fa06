import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The kinds of command, in the data model's order; choosing one adds it.
ColumnLayout {
    id: sheet

    property var kinds: []
    signal chosen(int index)
    signal cancelled()

    spacing: 10

    Label {
        text: qsTr("Add Command")
        font.bold: true
        font.pixelSize: 15
    }
    ScrollView {
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentWidth: availableWidth
        GridLayout {
            width: parent.width
            columns: 3
            columnSpacing: 6
            rowSpacing: 6
            Repeater {
                model: sheet.kinds
                Button {
                    required property string modelData
                    required property int index
                    Layout.fillWidth: true
                    text: modelData
                    Accessible.name: modelData
                    onClicked: sheet.chosen(index)
                }
            }
        }
    }
    RowLayout {
        Item { Layout.fillWidth: true }
        Button {
            text: qsTr("Cancel")
            Accessible.name: text
            onClicked: sheet.cancelled()
        }
    }
}
