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
        hotkey: [500, 260], addContext: [448, 288], standIn: [380, 160]
    })
    readonly property var size: sizes[kind] || [300, 200]

    presentation: detail.sheet
    width: size[0] + 2 * padding
    height: size[1] + 2 * padding

    Loader {
        id: content
        objectName: "sheetContent"
        anchors.fill: parent
        sourceComponent: ({
            command: commandSheet, addCommand: addCommandSheet, repetition: repetitionSheet,
            hotkey: hotkeySheet, addContext: addContextSheet, standIn: standInSheet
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
        id: addContextSheet
        AddContextSheet { model: host.detail.addContextSheet }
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
