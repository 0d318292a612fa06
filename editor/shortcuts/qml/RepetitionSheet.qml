import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// How a command of the shortcut repeats and what follows its success or
// failure, over a RepetitionSheetModel (`model`).
ColumnLayout {
    id: sheet

    property var model: null

    spacing: 10

    Label {
        text: qsTr("Repeat Command")
        font.bold: true
        font.pixelSize: 15
    }
    GridLayout {
        columns: 2
        columnSpacing: 10
        rowSpacing: 8
        Label { text: qsTr("Runs:") }
        RowLayout {
            SpinBox {
                from: 1
                to: 1000000
                editable: true
                enabled: sheet.model && !sheet.model.untilStopped
                value: sheet.model ? sheet.model.count : 1
                Accessible.name: qsTr("Count")
                onValueModified: sheet.model.count = value
            }
            CheckBox {
                text: qsTr("Until stopped")
                checked: sheet.model ? sheet.model.untilStopped : false
                Accessible.name: text
                onToggled: sheet.model.untilStopped = checked
            }
        }
        Label { text: qsTr("Pause:") }
        TextField {
            text: sheet.model ? String(sheet.model.pause) : "0"
            validator: DoubleValidator { bottom: 0 }
            Accessible.name: qsTr("Pause")
            onEditingFinished: sheet.model.pause = Number(text)
        }
        Label { text: qsTr("On success:") }
        ComboBox {
            model: sheet.model ? sheet.model.resultChoices : []
            currentIndex: sheet.model ? sheet.model.onSuccess : 0
            Accessible.name: qsTr("On success")
            onActivated: index => sheet.model.onSuccess = index
        }
        Label { text: qsTr("On failure:") }
        ComboBox {
            model: sheet.model ? sheet.model.resultChoices : []
            currentIndex: sheet.model ? sheet.model.onFailure : 3
            Accessible.name: qsTr("On failure")
            onActivated: index => sheet.model.onFailure = index
        }
        Label { text: qsTr("Delay:") }
        TextField {
            text: sheet.model ? String(sheet.model.delay) : "0"
            validator: DoubleValidator { bottom: 0 }
            Accessible.name: qsTr("Delay")
            onEditingFinished: sheet.model.delay = Number(text)
        }
    }
    Item { Layout.fillHeight: true }
    SheetButtons {
        Layout.fillWidth: true
        primaryTitle: qsTr("Save")
        onPrimary: sheet.model.save()
        onCancel: sheet.model.cancel()
    }
}
