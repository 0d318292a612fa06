import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The sheet that adds a USB-device launcher, over a USBTriggerSheetModel
// (`model`).
LauncherSheetFrame {
    id: sheet

    property var model: null

    title: qsTr("Trigger: USB Device Event")
    footerHelp: model ? model.linuxNotice : ""
    helpText: qsTr("Help for USB device triggers")
    addEnabled: model ? model.addEnabled : false
    onAdd: model.add()
    onCancel: model.cancel()
    onHelp: model.openHelp()

    Label { text: qsTr("Input type:") }
    ColumnLayout {
        Layout.leftMargin: 8
        spacing: 4
        ButtonGroup { id: kinds }
        RadioButton {
            objectName: "usbButton"
            ButtonGroup.group: kinds
            text: qsTr("Button press")
            checked: sheet.model && sheet.model.usbType === 0
            onClicked: sheet.model.usbType = 0
            Accessible.name: text
        }
        RadioButton {
            objectName: "usbWheel"
            ButtonGroup.group: kinds
            text: qsTr("Scroll wheel")
            checked: sheet.model && sheet.model.usbType === 1
            onClicked: sheet.model.usbType = 1
            Accessible.name: text
        }
    }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: sheet.palette.mid; opacity: 0.4 }
    Label { text: qsTr("Device identification:") }
    GridLayout {
        Layout.fillWidth: true
        columns: 4
        columnSpacing: 8
        rowSpacing: 8
        Label { text: qsTr("Name:"); Layout.preferredWidth: 70; horizontalAlignment: Text.AlignRight }
        TextField {
            objectName: "usbName"
            Layout.columnSpan: 3
            Layout.fillWidth: true
            placeholderText: qsTr("Product name (optional)")
            text: sheet.model ? sheet.model.productName : ""
            onTextEdited: sheet.model.productName = text
            Accessible.name: qsTr("Product name")
        }
        Label { text: qsTr("Vendor ID:"); Layout.preferredWidth: 70; horizontalAlignment: Text.AlignRight }
        TextField {
            objectName: "usbVendor"
            Layout.preferredWidth: 100
            placeholderText: qsTr("e.g. 1452")
            text: sheet.model ? sheet.model.vendorID : ""
            onTextEdited: sheet.model.vendorID = text
            Accessible.name: qsTr("Vendor ID")
        }
        Label { text: qsTr("Product ID:") }
        TextField {
            objectName: "usbProduct"
            Layout.preferredWidth: 100
            placeholderText: qsTr("e.g. 544")
            text: sheet.model ? sheet.model.productID : ""
            onTextEdited: sheet.model.productID = text
            Accessible.name: qsTr("Product ID")
        }
    }
    Label {
        Layout.fillWidth: true
        text: qsTr("Tip: lsusb lists vendor:product IDs in hexadecimal (05ac:0220); enter them here in decimal (1452, 544).")
        wrapMode: Text.Wrap
        font.pixelSize: 11
        color: sheet.palette.placeholderText
    }
}
