import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The Audio pane of the Preferences window over an AudioPreferencesModel
// (`model`): the default speaker and microphone with their tests.
ColumnLayout {
    id: page

    required property var model

    spacing: 12
    Component.onCompleted: page.model.appear()

    Item { implicitHeight: 12 }
    ColumnLayout {
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.fillWidth: true
        spacing: 10

        PrefsHeading { text: qsTr("Speaker"); level: 2 }
        EditorPicker {
            objectName: "outputDevice"
            Layout.fillWidth: true
            label: qsTr("Output Device")
            enabled: page.model.outputs.length > 0
            options: page.model.outputs
            selection: page.model.outputIndex < 0 ? undefined : page.model.outputs[page.model.outputIndex].value
            onPicked: value => {
                for (let i = 0; i < page.model.outputs.length; ++i)
                    if (page.model.outputs[i].value === value) page.model.chooseOutput(i)
            }
        }
        RowLayout {
            spacing: 10
            Button {
                objectName: "speakerTest"
                text: page.model.isSpeaking ? qsTr("Stop speaker test") : qsTr("Test speaker")
                icon.source: "image://symbol/" + (page.model.isSpeaking ? "stop.fill" : "play.fill")
                Accessible.name: text
                onClicked: page.model.speakerTest()
            }
            Label {
                text: page.model.outputName
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: page.palette.placeholderText
            }
            Item { Layout.fillWidth: true }
        }

        PrefsHeading { text: qsTr("Microphone"); level: 2 }
        EditorPicker {
            objectName: "inputDevice"
            Layout.fillWidth: true
            label: qsTr("Input Device")
            enabled: page.model.inputs.length > 0
            options: page.model.inputs
            selection: page.model.inputIndex < 0 ? undefined : page.model.inputs[page.model.inputIndex].value
            onPicked: value => {
                for (let i = 0; i < page.model.inputs.length; ++i)
                    if (page.model.inputs[i].value === value) page.model.chooseInput(i)
            }
        }
        RowLayout {
            spacing: 10
            Button {
                objectName: "microphoneTest"
                text: page.model.microphoneTestActive ? qsTr("Stop mic test") : qsTr("Test microphone")
                icon.source: "image://symbol/" + (page.model.microphoneTestActive ? "stop.fill" : "mic.fill")
                Accessible.name: text
                onClicked: page.model.microphoneTest()
            }
            Rectangle {
                objectName: "levelMeter"
                implicitWidth: 160
                implicitHeight: 14
                radius: 8
                color: Qt.rgba(page.palette.text.r, page.palette.text.g, page.palette.text.b, 0.08)
                Accessible.role: Accessible.ProgressBar
                Accessible.name: qsTr("Microphone level")
                Rectangle {
                    height: parent.height
                    radius: 8
                    width: parent.width * page.model.meterFraction
                    color: "#26a269"
                    Behavior on width { NumberAnimation { duration: 80; easing.type: Easing.OutQuad } }
                }
            }
            Item { Layout.fillWidth: true }
        }
        Label {
            objectName: "microphoneTestResult"
            visible: text !== ""
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: page.model.microphoneTestResult
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        FormCaption {
            text: page.model.microphoneTestActive
                  ? qsTr("Talk now. If the meter moves, Qivra is hearing your microphone.")
                  : qsTr("If the meter moves here but dictation still fails, the hardware path is fine and the recognizer path needs attention.")
        }

        RowLayout {
            spacing: 8
            Button {
                text: qsTr("Sound Settings")
                Accessible.name: text
                onClicked: page.model.openSoundSettings()
            }
            Button {
                text: qsTr("Open Permissions")
                Accessible.name: text
                onClicked: page.model.openPermissions()
            }
        }
        FormCaption {
            text: qsTr("Changing a device here updates the current system default, so Qivra and other apps hear the same microphone and speaker.")
        }
        Label {
            objectName: "audioError"
            visible: page.model.errorText !== ""
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: page.model.errorText
            font.pixelSize: 11
            color: "#e66100"
        }
    }
}
