import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The sheet that adds an application-event launcher, over an
// AppTriggerSheetModel (`model`).
LauncherSheetFrame {
    id: sheet

    property var model: null

    title: qsTr("Trigger: Application Event")
    footerHelp: qsTr("This trigger fires on the selected application event.")
    helpText: qsTr("Help for application triggers")
    addEnabled: model ? model.addEnabled : false
    onAdd: model.add()
    onCancel: model.cancel()
    onHelp: model.openHelp()

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Label { text: qsTr("Application:") }
        Image {
            visible: sheet.model && sheet.model.appIcon !== ""
            sourceSize: Qt.size(20, 20)
            source: visible ? "image://symbol/icon:" + encodeURIComponent(sheet.model.appIcon) : ""
        }
        TextField {
            objectName: "appPath"
            Layout.fillWidth: true
            placeholderText: "/usr/share/applications/org.gnome.Calculator.desktop"
            text: sheet.model ? sheet.model.appPath : ""
            onTextEdited: sheet.model.appPath = text
            Accessible.name: qsTr("Application")
            ToolTip.visible: hovered && sheet.model && sheet.model.appName !== ""
            ToolTip.text: sheet.model ? sheet.model.appName : ""
        }
        Button {
            objectName: "appBrowse"
            text: qsTr("Browse…")
            Accessible.name: text
            onClicked: sheet.model.chooseApplication()
        }
    }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: sheet.palette.mid; opacity: 0.4 }
    Label { text: qsTr("Fire this trigger when the application:") }
    ColumnLayout {
        Layout.leftMargin: 8
        spacing: 8
        ButtonGroup { id: events }
        Repeater {
            model: sheet.model ? sheet.model.eventNames : []
            // The whole row, the gap between mark and text included, takes the click.
            RadioButton {
                required property string modelData
                required property int index
                Layout.fillWidth: true
                ButtonGroup.group: events
                text: modelData
                checked: sheet.model.eventType === index
                onClicked: sheet.model.eventType = index
                Accessible.name: text
            }
        }
    }
}
