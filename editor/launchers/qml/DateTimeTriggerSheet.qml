import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The sheet that adds a schedule launcher, over a DateTimeTriggerSheetModel
// (`model`).
LauncherSheetFrame {
    id: sheet

    property var model: null

    title: qsTr("Trigger: Date/Time Event")
    footerHelp: qsTr("This trigger fires at the specified date and time.")
    helpText: qsTr("Help for date and time triggers")
    addEnabled: model ? model.addEnabled : false
    onAdd: model.add()
    onCancel: model.cancel()
    onHelp: model.openHelp()

    RowLayout {
        spacing: 8
        Label { text: qsTr("Time:"); Layout.preferredWidth: 40; horizontalAlignment: Text.AlignRight }
        TextField {
            objectName: "dateTime"
            Layout.preferredWidth: 100
            placeholderText: qsTr("HH:mm")
            text: sheet.model ? sheet.model.time : ""
            onTextEdited: sheet.model.time = text
            Accessible.name: qsTr("Time")
        }
        Label {
            text: qsTr("(Example: 14:10)")
            font.pixelSize: 11
            color: sheet.palette.placeholderText
        }
    }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: sheet.palette.mid; opacity: 0.4 }
    ButtonGroup { id: schedules }
    RadioButton {
        objectName: "daily"
        ButtonGroup.group: schedules
        text: qsTr("Generate event each day")
        checked: sheet.model && sheet.model.scheduleType === 0
        onClicked: sheet.model.scheduleType = 0
        Accessible.name: text
    }
    ColumnLayout {
        spacing: 6
        RadioButton {
            objectName: "weekly"
            ButtonGroup.group: schedules
            text: qsTr("Generate event each week on these days:")
            checked: sheet.model && sheet.model.scheduleType === 1
            onClicked: sheet.model.scheduleType = 1
            Accessible.name: text
        }
        Row {
            Layout.leftMargin: 28
            spacing: 4
            Repeater {
                model: sheet.model ? sheet.model.weekdayNames : []
                Button {
                    required property string modelData
                    required property int index
                    readonly property bool chosen: sheet.model
                                                   && sheet.model.selectedWeekdays.indexOf(index + 1) >= 0
                    text: modelData
                    implicitWidth: 44
                    highlighted: chosen
                    checkable: false
                    Accessible.name: modelData
                    Accessible.checkable: true
                    Accessible.checked: chosen
                    onClicked: sheet.model.toggleWeekday(index + 1)
                }
            }
        }
    }
    ColumnLayout {
        spacing: 6
        RadioButton {
            objectName: "monthly"
            ButtonGroup.group: schedules
            text: qsTr("Generate event each month on these days:")
            checked: sheet.model && sheet.model.scheduleType === 2
            onClicked: sheet.model.scheduleType = 2
            Accessible.name: text
        }
        Grid {
            Layout.leftMargin: 28
            columns: 11
            spacing: 2
            Repeater {
                model: 31
                Button {
                    required property int index
                    readonly property bool chosen: sheet.model
                                                   && sheet.model.selectedMonthDays.indexOf(index + 1) >= 0
                    text: index + 1
                    width: 30
                    height: 24
                    padding: 0
                    font.pixelSize: 10
                    highlighted: chosen
                    Accessible.name: qsTr("Day %1").arg(index + 1)
                    Accessible.checkable: true
                    Accessible.checked: chosen
                    onClicked: sheet.model.toggleMonthDay(index + 1)
                }
            }
        }
    }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: sheet.palette.mid; opacity: 0.4 }
    RowLayout {
        spacing: 8
        Label { text: qsTr("If the date/time has passed:") }
        ComboBox {
            objectName: "overdueAction"
            Layout.preferredWidth: 160
            model: sheet.model ? sheet.model.overdueChoices : []
            currentIndex: sheet.model ? sheet.model.overdueAction : 1
            onActivated: index => sheet.model.overdueAction = index
            Accessible.name: qsTr("If the date/time has passed")
        }
    }
}
