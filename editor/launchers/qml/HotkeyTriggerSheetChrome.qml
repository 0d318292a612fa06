import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The frame of the hotkey sheets: title, scrolling content, and a footer
// with help, the footer text, the legend, Cancel (Escape) and the primary
// button (Return, unless disabled).
ColumnLayout {
    id: chrome

    property string title: ""
    property string footerHelp: ""
    property string primaryButtonTitle: qsTr("Add")
    property bool primaryDisabled: false
    default property alias content: body.data
    signal primary()
    signal cancel()
    signal help()

    spacing: 0
    // The sheet takes the keys while none of its fields has them.
    focus: true

    function runPrimary() {
        if (!chrome.primaryDisabled)
            chrome.primary()
    }

    Keys.onReturnPressed: runPrimary()
    Keys.onEnterPressed: runPrimary()
    Keys.onEscapePressed: chrome.cancel()

    Label {
        objectName: "sheetTitle"
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.bottomMargin: 10
        horizontalAlignment: Text.AlignHCenter
        text: chrome.title
        font.bold: true
        font.pixelSize: 14
    }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: chrome.palette.mid; opacity: 0.4 }
    ScrollView {
        id: scroll
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded
        ColumnLayout {
            id: body
            width: scroll.availableWidth - 8
            x: 4
            spacing: 16
            Item { implicitHeight: 4 }
        }
    }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: chrome.palette.mid; opacity: 0.4 }
    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 10
        spacing: 12
        HelpButton {
            objectName: "sheetHelp"
            Layout.alignment: Qt.AlignTop
            helpText: qsTr("Help for keyboard triggers")
            onClicked: chrome.help()
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                Layout.fillWidth: true
                text: chrome.footerHelp
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: chrome.palette.placeholderText
            }
            HotkeyModifierLegend { Layout.fillWidth: true }
        }
        SheetButtons {
            Layout.alignment: Qt.AlignTop
            primaryTitle: chrome.primaryButtonTitle
            primaryEnabled: !chrome.primaryDisabled
            onPrimary: chrome.runPrimary()
            onCancel: chrome.cancel()
        }
    }
}
