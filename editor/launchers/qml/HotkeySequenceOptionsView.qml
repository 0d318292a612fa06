import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The sequence and hold options of a HotkeyTriggerFormModel (`form`): the
// strokes after the first, each with its own recorder, the time allowed
// between them, and the hold.
ColumnLayout {
    id: options

    required property var form

    spacing: 12

    CheckBox {
        objectName: "useSequence"
        text: qsTr("Key sequence (leader keys):")
        checked: options.form.useSequence
        onToggled: options.form.useSequence = checked
        ToolTip.visible: hovered
        ToolTip.text: qsTr("Require additional key presses after the first (e.g. Super+Space then F).")
        Accessible.name: text
    }
    ColumnLayout {
        visible: options.form.useSequence
        spacing: 8
        Repeater {
            model: options.form.strokes
            RowLayout {
                id: strokeRow
                required property var modelData
                required property int index
                spacing: 8
                Label {
                    text: qsTr("Stroke %1:").arg(strokeRow.index + 2)
                    font.pixelSize: 11
                    color: strokeRow.palette.placeholderText
                }
                HotkeyRecorder {
                    objectName: "strokeRecorder" + (strokeRow.index + 2)
                    model: strokeRow.modelData
                    recordName: qsTr("Stroke %1").arg(strokeRow.index + 2)
                }
                ListFooterButton {
                    visible: options.form.canRemoveStrokes
                    glyph: "remove"
                    compact: true
                    helpText: qsTr("Remove stroke %1").arg(strokeRow.index + 2)
                    onClicked: options.form.removeStroke(strokeRow.index)
                }
            }
        }
        Button {
            objectName: "addStroke"
            flat: true
            text: qsTr("Add stroke")
            icon.source: "image://symbol/plus?color=" + encodeURIComponent(palette.windowText)
            icon.color: "transparent"
            font.bold: true
            Accessible.name: text
            onClicked: options.form.addStroke()
        }
        RowLayout {
            spacing: 6
            Label { text: qsTr("Sequence timeout:") }
            DurationField {
                objectName: "sequenceTimeout"
                accessibleName: qsTr("Sequence timeout")
                value: options.form.sequenceTimeout
                onEdited: text => options.form.sequenceTimeout = text
            }
            Label {
                text: qsTr("seconds between strokes")
                font.pixelSize: 11
                color: palette.placeholderText
            }
        }
    }
    CheckBox {
        objectName: "useHold"
        text: qsTr("Hold trigger (tap-vs-hold):")
        checked: options.form.useHoldTrigger
        onToggled: options.form.useHoldTrigger = checked
        ToolTip.visible: hovered
        ToolTip.text: qsTr("Fire this shortcut only after holding the key for the given duration. Pair with a separate tap shortcut on the same key for tap-vs-hold.")
        Accessible.name: text
    }
    RowLayout {
        visible: options.form.useHoldTrigger
        Layout.leftMargin: 20
        spacing: 6
        Label { text: qsTr("Hold for:") }
        DurationField {
            objectName: "holdDuration"
            accessibleName: qsTr("Hold for")
            value: options.form.holdDuration
            onEdited: text => options.form.holdDuration = text
        }
        Label { text: qsTr("seconds") }
    }
}
