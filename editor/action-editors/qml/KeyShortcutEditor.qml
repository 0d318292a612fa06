import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a key-press command ("KeyShortcut"): type, press or release a
// key with its modifiers.
CommandForm {
    id: form

    component ModifierBox: CheckBox {
        property int mask: 0
        checked: form.model ? (form.model.revision, form.model.hasModifier(mask)) : false
        onToggled: form.model.setModifier(mask, checked)
        Accessible.name: text
    }

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Simulate Key Press")
    }
    EditorPicker {
        objectName: "commandPicker"
        Layout.fillWidth: true
        label: qsTr("Command:")
        help: qsTr("Type simulates a full keystroke. Press/Release allow holding keys down.")
        options: form.view.options
        selection: form.view.picked
        onPicked: value => form.model.pick(value)
    }
    RowLayout {
        spacing: 8
        Label {
            text: qsTr("Key:")
            horizontalAlignment: Text.AlignRight
            Layout.preferredWidth: 100
        }
        Loader {
            active: form.model !== null && form.model.keyRecorder !== null
            sourceComponent: HotkeyRecorder {
                model: form.model.keyRecorder
            }
        }
        HoverHandler { id: keyHover }
        ToolTip.visible: keyHover.hovered
        ToolTip.text: qsTr("Click Record and press the key to simulate. Plain keys such as Return or Tab are fine; add modifiers with the checkboxes or by holding them while recording.")
        ToolTip.delay: 600
    }
    FormCaption {
        Layout.leftMargin: 108
        text: qsTr("Modifier keys:")
    }
    GridLayout {
        Layout.leftMargin: 108
        columns: 2
        columnSpacing: 16
        rowSpacing: 0
        ModifierBox { text: qsTr("Ctrl"); mask: 0x100000 }
        ModifierBox { text: qsTr("Shift"); mask: 0x20000 }
        ModifierBox { text: qsTr("Alt"); mask: 0x80000 }
        ModifierBox { text: qsTr("Super"); mask: 0x40000 }
        ModifierBox {
            text: qsTr("Caps Lock")
            mask: 0x10000
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Include Caps Lock as a modifier.")
            ToolTip.delay: 600
        }
    }
    FormCaption {
        objectName: "commandHelp"
        Layout.topMargin: 4
        text: form.view.help
    }
    Item { Layout.fillHeight: true }
}
