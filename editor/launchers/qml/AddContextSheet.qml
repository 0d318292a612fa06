import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The sheet that makes a context for the shortcut, over an
// AddContextSheetModel (`model`): name, condition and, for every condition
// but the first, the application; Return adds, Escape cancels.
ColumnLayout {
    id: sheet

    property var model: null

    spacing: 16

    Keys.onReturnPressed: if (sheet.model && sheet.model.addEnabled) sheet.model.add()
    Keys.onEnterPressed: if (sheet.model && sheet.model.addEnabled) sheet.model.add()

    Label {
        Layout.alignment: Qt.AlignHCenter
        text: qsTr("Add Context")
        font.bold: true
        font.pixelSize: 17
    }
    GridLayout {
        Layout.fillWidth: true
        columns: 2
        columnSpacing: 10
        rowSpacing: 10
        Label { text: qsTr("Name") }
        TextField {
            objectName: "contextName"
            Layout.fillWidth: true
            focus: true
            Accessible.name: qsTr("Context Name")
            text: sheet.model ? sheet.model.name : ""
            onTextEdited: sheet.model.name = text
            onAccepted: if (sheet.model.addEnabled) sheet.model.add()
        }
        Label { text: qsTr("Condition") }
        ComboBox {
            objectName: "contextCondition"
            Layout.fillWidth: true
            Accessible.name: qsTr("Condition")
            model: sheet.model ? sheet.model.conditions : []
            currentIndex: sheet.model ? sheet.model.contextType : 0
            onActivated: index => sheet.model.contextType = index
        }
        Label {
            visible: sheet.model ? sheet.model.showsApplication : false
            text: qsTr("Application path")
        }
        RowLayout {
            visible: sheet.model ? sheet.model.showsApplication : false
            Layout.fillWidth: true
            spacing: 6
            TextField {
                objectName: "contextApplicationPath"
                Layout.fillWidth: true
                Accessible.name: qsTr("Application path")
                text: sheet.model ? sheet.model.appPath : ""
                onTextEdited: sheet.model.appPath = text
            }
            Button {
                objectName: "contextBrowse"
                text: qsTr("Browse...")
                Accessible.name: text
                onClicked: sheet.model.chooseApplication()
            }
        }
    }
    Item { Layout.fillHeight: true }
    SheetButtons {
        Layout.fillWidth: true
        primaryTitle: qsTr("Add")
        primaryEnabled: sheet.model ? sheet.model.addEnabled : false
        onPrimary: sheet.model.add()
        onCancel: sheet.model.cancel()
    }
}
