import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The inline settings of the Speech area: the voice, the rate, the listen
// duration and how dictated text goes into other applications.
RowLayout {
    id: row

    required property var model

    spacing: 12

    VoiceCountryPicker {
        objectName: "voicePicker"
        Layout.preferredWidth: 200
        model: row.model.voices
        help: qsTr("Country, then voice. English-speaking countries split New and Old voices. The voices are those espeak-ng has installed; add more with your distribution's espeak-ng voice packages.")
    }
    RowLayout {
        spacing: 4
        Label {
            Layout.preferredWidth: 28
            text: Math.trunc(row.model.speechRate)
            font.family: "monospace"
            font.pixelSize: 11
            color: row.palette.placeholderText
        }
        Slider {
            objectName: "rateSlider"
            Layout.preferredWidth: 60
            from: 80; to: 400; stepSize: 10
            value: row.model.speechRate
            onMoved: row.model.setSpeechRate(value)
            Accessible.name: qsTr("Speech rate")
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Speech rate in words per minute. 80 = very slow, 180 = normal conversation, 400 = very fast.")
            ToolTip.delay: 600
        }
    }
    RowLayout {
        spacing: 4
        Image {
            sourceSize: Qt.size(10, 10)
            source: "image://symbol/mic.fill?color=" + encodeURIComponent(row.palette.placeholderText)
        }
        Label {
            Layout.preferredWidth: 28
            text: Math.trunc(row.model.listenDuration) + "s"
            font.family: "monospace"
            font.pixelSize: 11
            color: row.palette.placeholderText
        }
        Slider {
            objectName: "listenDurationSlider"
            Layout.preferredWidth: 60
            from: 5; to: 120; stepSize: 5
            value: row.model.listenDuration
            onMoved: row.model.setListenDuration(value)
            Accessible.name: qsTr("Listen duration")
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Maximum listen duration in seconds. When using hold-to-talk, listening stops when you release the key (this is just a safety limit).")
            ToolTip.delay: 600
        }
    }
    Rectangle { implicitWidth: 1; implicitHeight: 16; color: row.palette.mid }
    TabBar {
        objectName: "inputMethodPicker"
        Layout.preferredWidth: 220
        enabled: row.model.interactionMode !== "coach"
        currentIndex: row.model.inputMethod === "paste" ? 1 : (row.model.inputMethod === "type" ? 0 : -1)
        Accessible.name: qsTr("Input method")
        ToolTip.visible: hovered
        ToolTip.text: qsTr("How transcribed text is inserted into apps.\n• Speech-to-Text: sends each character as a keyboard event without using the clipboard.\n• Clipboard Paste: copies dictated text to the clipboard, tries one paste automatically, and keeps a staging panel open so you can paste again or manually.")
        ToolTip.delay: 600
        TabButton { text: qsTr("Speech-to-Text"); Accessible.name: text; onClicked: row.model.setInputMethod("type") }
        TabButton { text: qsTr("Clipboard Paste"); Accessible.name: text; onClicked: row.model.setInputMethod("paste") }
    }
    Item { Layout.fillWidth: true }
}
