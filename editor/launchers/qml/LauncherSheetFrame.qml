import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The frame of the date, application and USB launcher sheets: title, the
// form, and a button bar with help, the footer text, Cancel (Escape) and
// Add (Return, unless disabled).
ColumnLayout {
    id: frame

    property string title: ""
    property string footerHelp: ""
    property string helpText: qsTr("Help for launchers")
    property bool addEnabled: true
    default property alias content: body.data
    signal add()
    signal cancel()
    signal help()

    spacing: 0
    // The sheet takes the keys while none of its fields has them.
    focus: true

    function runAdd() {
        if (frame.addEnabled)
            frame.add()
    }

    Keys.onReturnPressed: runAdd()
    Keys.onEnterPressed: runAdd()
    Keys.onEscapePressed: frame.cancel()

    Label {
        objectName: "sheetTitle"
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.bottomMargin: 10
        horizontalAlignment: Text.AlignHCenter
        text: frame.title
        font.bold: true
        font.pixelSize: 14
    }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: frame.palette.mid; opacity: 0.4 }
    ColumnLayout {
        id: body
        Layout.fillWidth: true
        Layout.margins: 12
        spacing: 14
    }
    Item { Layout.fillHeight: true }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: frame.palette.mid; opacity: 0.4 }
    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 8
        spacing: 10
        HelpButton {
            objectName: "sheetHelp"
            helpText: frame.helpText
            onClicked: frame.help()
        }
        Label {
            Layout.fillWidth: true
            text: frame.footerHelp
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: frame.palette.placeholderText
        }
        SheetButtons {
            primaryTitle: qsTr("Add")
            primaryEnabled: frame.addEnabled
            onPrimary: frame.runAdd()
            onCancel: frame.cancel()
        }
    }
}
