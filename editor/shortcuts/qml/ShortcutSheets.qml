import QtQuick
import QtQuick.Controls

// The detail view's sheets, one at a time, chosen by the presented item's
// kind; each sheet sizes itself.
SheetHost {
    id: host

    required property var detail
    readonly property string kind: detail.sheet.open ? detail.sheet.item.kind : ""

    presentation: detail.sheet
    width: content.item ? content.item.implicitWidth + 2 * padding : 300
    height: content.item ? content.item.implicitHeight + 2 * padding : 200

    Loader {
        id: content
        objectName: "sheetContent"
        anchors.fill: parent
        sourceComponent: ({
            command: commandSheet, addCommand: addCommandSheet, repetition: repetitionSheet,
            hotkey: hotkeySheet, standIn: standInSheet
        })[host.kind] || null
    }

    Component {
        id: commandSheet
        ActionEditorSheet { model: host.detail.commandSheet }
    }
    Component {
        id: addCommandSheet
        AddCommandSheet {
            kinds: host.detail.commandKinds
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
        id: standInSheet
        StandInSheet {
            title: host.detail.sheet.item.title
            message: host.detail.sheet.item.message
            onDone: host.detail.sheet.dismiss()
        }
    }
}
