import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The hotkey form over a HotkeyTriggerFormModel (`form`): the first
// stroke's recorder, what it recorded, and the advanced options.
ColumnLayout {
    id: formView

    required property var form

    spacing: 12

    Label {
        text: qsTr("Press your desired key combination:")
    }
    Item {
        implicitWidth: recorder.implicitWidth
        implicitHeight: recorder.implicitHeight
        HotkeyRecorder {
            id: recorder
            objectName: "hotkeyRecorder"
            model: formView.form.recorder
        }
        GuideSpotlight {
            objectName: "recorderSpotlight"
            active: formView.form.recorderSpotlight
            cornerRadius: 12
        }
        PointerHelp {
            identifier: "hotkey.recorder.primary"
        }
    }
    RowLayout {
        visible: formView.form.hasRecorded
        spacing: 6
        Label {
            text: qsTr("Recorded:")
            font.pixelSize: 11
            font.bold: true
            color: formView.palette.placeholderText
        }
        Label {
            objectName: "recordedSummary"
            text: formView.form.recordedSummary
            textFormat: Text.PlainText
            font.family: "monospace"
            font.bold: true
            leftPadding: 10
            rightPadding: 10
            topPadding: 4
            bottomPadding: 4
            background: Rectangle {
                radius: 6
                color: Qt.rgba(formView.palette.highlight.r, formView.palette.highlight.g, formView.palette.highlight.b, 0.1)
            }
            Accessible.name: qsTr("Recorded: ") + text
        }
    }
    Disclosure {
        objectName: "advancedOptions"
        Layout.fillWidth: true
        title: qsTr("Advanced Options")
        expanded: formView.form.showAdvancedOptions
        onExpandedChanged: formView.form.showAdvancedOptions = expanded

        HotkeySequenceOptionsView {
            Layout.topMargin: 8
            form: formView.form
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: formView.palette.mid; opacity: 0.4 }
        CheckBox {
            objectName: "releaseOnly"
            text: qsTr("Trigger on key release only")
            checked: formView.form.releaseOnly
            onToggled: formView.form.releaseOnly = checked
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Fire when the keys are released instead of when pressed down.")
            Accessible.name: text
        }
        CheckBox {
            objectName: "repeatEnabled"
            text: qsTr("Auto-repeat when held")
            checked: formView.form.repeatEnabled
            onToggled: formView.form.repeatEnabled = checked
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Keep firing repeatedly while the keys are held down.")
            Accessible.name: text
        }
        RowLayout {
            visible: formView.form.repeatEnabled
            Layout.leftMargin: 20
            spacing: 6
            Label { text: qsTr("Repeat delay:") }
            DurationField {
                objectName: "repeatDelay"
                accessibleName: qsTr("Repeat delay")
                value: formView.form.repeatDelay
                onEdited: text => formView.form.repeatDelay = text
            }
            Label { text: qsTr("seconds") }
        }
    }
}
