import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The menu or palette editor's one sheet: a command's editor (or "Action
// not found." when the command is gone), or the hotkey launcher sheet.
SheetHost {
    id: host

    required property var detail
    // The palettes' hotkey sheet is narrower and asks with its own words.
    property bool forPalette: false
    readonly property string kind: detail.sheet.open ? detail.sheet.item.kind : ""
    readonly property var size: kind === "config-hotkey" ? [forPalette ? 360 : 400, 260]
                                : detail.commandMissing ? [300, 120] : [560, 460]

    presentation: detail.sheet
    title: kind === "config-hotkey" ? qsTr("Keyboard Hotkey")
           : detail.commandMissing ? qsTr("Action not found") : qsTr("Edit Command")
    width: size[0] + 2 * padding
    height: size[1] + 2 * padding

    Loader {
        anchors.fill: parent
        focus: true
        sourceComponent: host.kind === "config-hotkey" ? hotkeySheet
                         : host.kind !== "" && host.detail.commandMissing ? notFound
                         : host.kind === "edit" && host.detail.commandSheet ? commandSheet : null
    }
    Component {
        id: commandSheet
        ActionEditorSheet { model: host.detail.commandSheet }
    }
    Component {
        id: hotkeySheet
        MenuHotkeySheet {
            model: host.detail.hotkeySheet
            showsCurrent: !host.forPalette
            prompt: host.forPalette ? qsTr("Press the key combination that shows or hides this palette.")
                                    : qsTr("Press your desired key combination:")
        }
    }
    Component {
        id: notFound
        ColumnLayout {
            spacing: 12
            Label {
                Layout.alignment: Qt.AlignHCenter
                Layout.margins: 8
                text: qsTr("Action not found.")
            }
            Button {
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Close")
                Accessible.name: text
                onClicked: host.detail.closeSheet()
            }
        }
    }
}
