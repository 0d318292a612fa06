import QtQuick
import QtQuick.Controls

// The detail view's sheets, one at a time, chosen by the presented item's
// kind, each at its own size.
SheetHost {
    id: host

    required property var detail
    readonly property string kind: detail.sheet.open ? detail.sheet.item.kind : ""

    readonly property var sizes: ({
        command: [560, 460], addCommand: [560, 440], repetition: [420, 330],
        hotkey: [500, 440], date: [520, 520], application: [500, 370], usb: [500, 400],
        editLauncher: [500, 440], addContext: [448, 288]
    })
    readonly property var size: sizes[kind] || [300, 200]
    readonly property var titles: ({
        command: qsTr("Edit Command"), addCommand: qsTr("Add Command"),
        repetition: qsTr("Repeat Command"), hotkey: qsTr("Keyboard Hotkey"),
        date: qsTr("Date & Time"), application: qsTr("Application"), usb: qsTr("USB Device"),
        editLauncher: qsTr("Edit Launcher"), addContext: qsTr("Add Context")
    })
    title: titles[kind] || ""

    presentation: detail.sheet
    width: size[0] + 2 * padding
    height: size[1] + 2 * padding

    Loader {
        id: content
        objectName: "sheetContent"
        anchors.fill: parent
        focus: true
        sourceComponent: ({
            command: commandSheet, addCommand: addCommandSheet, repetition: repetitionSheet,
            hotkey: hotkeySheet, date: dateSheet, application: appSheet, usb: usbSheet,
            editLauncher: launcherEditSheet, addContext: addContextSheet
        })[host.kind] || null
    }

    Component {
        id: commandSheet
        ActionEditorSheet { model: host.detail.commandSheet }
    }
    Component {
        id: addCommandSheet
        AddCommandSheet {
            groups: search => host.detail.commandGroups(search)
            onChosen: index => host.detail.addCommand(index)
            onCancelled: host.detail.sheet.dismiss()
        }
    }
    Component {
        id: repetitionSheet
        RepetitionSheet { model: host.detail.repetitionSheet }
    }
    Component {
        id: hotkeySheet
        HotkeyTriggerSheet { model: host.detail.hotkeySheet }
    }
    Component {
        id: addContextSheet
        AddContextSheet { model: host.detail.addContextSheet }
    }
    Component {
        id: dateSheet
        DateTimeTriggerSheet { model: host.detail.dateSheet }
    }
    Component {
        id: appSheet
        AppTriggerSheet { model: host.detail.appSheet }
    }
    Component {
        id: usbSheet
        USBTriggerSheet { model: host.detail.usbSheet }
    }
    Component {
        id: launcherEditSheet
        LauncherEditSheet { model: host.detail.launcherEditSheet }
    }
}
