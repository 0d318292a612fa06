import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The Speech pane of the Preferences window over a SpeechPreferencesModel
// (`model`): text-to-speech, speech-to-text, Voice Wake and push-to-talk.
ColumnLayout {
    id: page

    required property var model
    readonly property var values: page.model.values

    spacing: 12
    Component.onCompleted: page.model.appear()

    Item { implicitHeight: 12 }
    ColumnLayout {
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.fillWidth: true
        spacing: 10

        // --- text to speech ---
        PrefsHeading { text: qsTr("Text-to-Speech"); level: 2 }
        PrefsToggle {
            objectName: "speechEnabled"
            text: qsTr("Enable text-to-speech")
            checked: page.values.speechEnabled
            onToggled: page.model.setFlag("speechEnabled", checked)
        }
        ColumnLayout {
            visible: page.values.speechEnabled
            Layout.fillWidth: true
            spacing: 8
            EditorPicker {
                objectName: "ttsProvider"
                Layout.fillWidth: true
                label: qsTr("Provider")
                accessibleName: qsTr("Text-to-speech provider")
                options: page.model.ttsProviders
                selection: page.values.ttsProvider
                onPicked: value => page.model.setText("ttsProvider", value)
            }
            RowLayout {
                visible: page.model.ttsSection === "apple"
                spacing: 8
                EditorPicker {
                    objectName: "systemVoice"
                    Layout.fillWidth: true
                    label: qsTr("Voice")
                    options: page.model.voices
                    selection: page.values.speechVoice
                    help: qsTr("Choose from the voices espeak-ng has installed. Add more with your distribution's espeak-ng voice packages.")
                    onPicked: value => page.model.setText("speechVoice", value)
                }
                Button { text: qsTr("Test"); Accessible.name: qsTr("Test"); onClicked: page.model.test() }
            }
            RowLayout {
                visible: page.model.ttsSection === "apple"
                spacing: 8
                Label { text: qsTr("Rate"); Layout.preferredWidth: 100; horizontalAlignment: Text.AlignRight }
                Slider {
                    Layout.fillWidth: true
                    from: 50; to: 400; stepSize: 10
                    value: page.values.speechRate
                    onMoved: page.model.setNumber("speechRate", value)
                    Accessible.name: qsTr("Speech rate")
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Speech rate in words per minute. 180 is normal conversation speed.")
                    ToolTip.delay: 600
                }
                Label {
                    Layout.preferredWidth: 60
                    horizontalAlignment: Text.AlignRight
                    text: page.model.rateLabel
                    color: page.palette.placeholderText
                }
            }
            EditorPicker {
                visible: page.model.ttsSection === "openai"
                Layout.fillWidth: true
                label: qsTr("Voice")
                accessibleName: qsTr("OpenAI voice")
                options: page.model.openAIVoices
                selection: page.values.openaiTTSVoice
                onPicked: value => page.model.setText("openaiTTSVoice", value)
            }
            EditorPicker {
                visible: page.model.ttsSection === "openai"
                Layout.fillWidth: true
                label: qsTr("Model")
                accessibleName: qsTr("OpenAI speech model")
                options: page.model.openAIModels
                selection: page.values.openaiTTSModel
                onPicked: value => page.model.setText("openaiTTSModel", value)
            }
            FormCaption {
                visible: page.model.ttsSection === "openai"
                text: qsTr("Uses your OpenAI API key from the AI Coach tab.")
            }
            RowLayout {
                visible: page.model.ttsSection === "elevenlabs"
                spacing: 8
                Label { text: qsTr("Voice ID") }
                Item { Layout.fillWidth: true }
                TextField {
                    objectName: "elevenLabsVoiceID"
                    Layout.preferredWidth: 240
                    placeholderText: qsTr("Paste voice ID")
                    text: page.values.elevenLabsVoiceID
                    onTextEdited: page.model.setText("elevenLabsVoiceID", text)
                    Accessible.name: qsTr("ElevenLabs voice ID")
                }
            }
            SpeechKeyField {
                visible: page.model.ttsSection === "elevenlabs"
                Layout.fillWidth: true
                key: page.model.elevenLabsKey
                service: "ElevenLabs"
            }
            FormCaption {
                visible: page.model.ttsSection === "elevenlabs"
                text: qsTr("Find voice IDs in your voice library on the ElevenLabs web site. The key below is kept in your desktop keyring.")
            }
            RowLayout {
                visible: page.model.ttsSection === "custom"
                spacing: 8
                Label { text: qsTr("Endpoint") }
                Item { Layout.fillWidth: true }
                TextField {
                    Layout.preferredWidth: 280
                    placeholderText: "http://127.0.0.1:8080/tts"
                    text: page.values.customTTSEndpoint
                    onTextEdited: page.model.setText("customTTSEndpoint", text)
                    Accessible.name: qsTr("Text-to-speech endpoint")
                }
            }
            FormCaption {
                visible: page.model.ttsSection === "custom"
                text: qsTr("POST JSON {\"text\": \"...\", \"voice\": \"...\"} → audio response.")
            }
            Button {
                objectName: "testSpeech"
                visible: page.model.ttsSection !== "apple"
                text: qsTr("Test")
                Accessible.name: qsTr("Test")
                onClicked: page.model.test()
            }
            RowLayout {
                spacing: 8
                Label { text: qsTr("Volume"); Layout.preferredWidth: 100; horizontalAlignment: Text.AlignRight }
                Slider {
                    Layout.fillWidth: true
                    from: 0; to: 1; stepSize: 0.1
                    value: page.values.speechVolume
                    onMoved: page.model.setNumber("speechVolume", value)
                    Accessible.name: qsTr("Speech volume")
                }
                Label {
                    Layout.preferredWidth: 40
                    horizontalAlignment: Text.AlignRight
                    text: page.model.volumeLabel
                    color: page.palette.placeholderText
                }
            }
        }

        // --- speech to text ---
        PrefsHeading { text: qsTr("Speech-to-Text"); level: 2 }
        EditorPicker {
            objectName: "sttProvider"
            Layout.fillWidth: true
            label: qsTr("Provider")
            accessibleName: qsTr("Speech-to-text provider")
            options: page.model.sttProviders
            selection: page.values.sttProvider
            onPicked: value => page.model.setText("sttProvider", value)
        }
        EditorPicker {
            Layout.fillWidth: true
            label: qsTr("Language")
            accessibleName: qsTr("Listening language")
            options: page.model.languages
            selection: page.values.listenLanguage
            onPicked: value => page.model.setText("listenLanguage", value)
        }
        RowLayout {
            spacing: 8
            Label { text: page.model.durationLabel }
            SpinBox {
                objectName: "listenDurationStepper"
                from: 5; to: 120; stepSize: 5
                value: page.values.listenDuration
                onValueModified: page.model.setNumber("listenDuration", value)
                Accessible.name: qsTr("Listen duration")
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Maximum seconds to listen when using the button. When using hold-to-talk, listening stops when you release the key.")
                ToolTip.delay: 600
            }
        }
        EditorPicker {
            Layout.fillWidth: true
            label: qsTr("Input method")
            options: page.model.inputMethods
            selection: page.model.inputMethod
            help: qsTr("How transcribed speech is inserted into apps. 'Speech-to-Text' sends characters as keyboard events without using the clipboard. 'Speech to Clipboard then Paste' copies dictated text to the clipboard, tries one paste automatically, and leaves a staging panel open so you can paste again or manually.")
            onPicked: value => page.model.setInputMethod(value)
        }
        FormCaption {
            text: page.model.inputMethod === "type"
                  ? qsTr("Dictated text is typed into the target app as keyboard input.")
                  : qsTr("Dictated text is copied to the clipboard, pasted once automatically when possible, and kept available in a staging panel.")
        }
        // Recognition always runs on this computer: "Prefer on-device
        // recognition" has nothing to choose here (the setting is still mirrored).
        EditorPicker {
            objectName: "whisperModelSize"
            visible: page.model.sttSection === "whisper-local"
            Layout.fillWidth: true
            label: qsTr("Model size")
            options: page.model.modelSizes
            selection: page.values.whisperModelSize
            onPicked: value => page.model.setText("whisperModelSize", value)
        }
        RowLayout {
            visible: page.model.sttSection === "whisper-local"
            spacing: 8
            Label { text: qsTr("Model path") }
            Item { Layout.fillWidth: true }
            TextField {
                Layout.preferredWidth: 260
                placeholderText: qsTr("Auto-download or set path")
                text: page.values.whisperModelPath
                onTextEdited: page.model.setText("whisperModelPath", text)
                Accessible.name: qsTr("Model path")
            }
        }
        FormCaption {
            visible: page.model.sttSection === "whisper-local"
            text: qsTr("Uses whisper.cpp for local, private speech recognition. Models are downloaded automatically on first use.")
        }
        // A model download under way; cancelling keeps the installed model.
        RowLayout {
            visible: page.model.sttSection === "whisper-local" && page.model.downloading
            spacing: 8
            Label {
                Layout.fillWidth: true
                text: page.model.downloadText
                elide: Text.ElideRight
            }
            Button {
                objectName: "cancelDownload"
                text: qsTr("Cancel Download")
                onClicked: page.model.cancelDownload()
                Accessible.name: text
            }
        }
        FormCaption {
            visible: page.model.sttSection === "openai-whisper"
            text: qsTr("Uses your OpenAI API key from the AI Coach tab. Audio is sent to OpenAI's servers.")
        }
        SpeechKeyField {
            visible: page.model.sttSection === "meta"
            Layout.fillWidth: true
            key: page.model.metaKey
            service: "Meta"
        }
        SpeechKeyField {
            visible: page.model.sttSection === "google"
            Layout.fillWidth: true
            key: page.model.googleKey
            service: "Google"
        }
        FormCaption {
            visible: page.model.sttSection === "meta" || page.model.sttSection === "google"
            text: qsTr("Audio is sent to the provider's servers. The key is kept in your desktop keyring.")
        }
        RowLayout {
            visible: page.model.sttSection === "custom"
            spacing: 8
            Label { text: qsTr("Endpoint") }
            Item { Layout.fillWidth: true }
            TextField {
                Layout.preferredWidth: 280
                placeholderText: "http://127.0.0.1:8080/stt"
                text: page.values.customSTTEndpoint
                onTextEdited: page.model.setText("customSTTEndpoint", text)
                Accessible.name: qsTr("Speech-to-text endpoint")
            }
        }
        FormCaption {
            visible: page.model.sttSection === "custom"
            text: qsTr("POST multipart audio → JSON {\"text\": \"...\"}.")
        }

        // --- Voice Wake ---
        PrefsHeading { text: qsTr("Voice Wake (Always-On)"); level: 2 }
        PrefsToggle {
            objectName: "voiceWake"
            text: qsTr("Enable Voice Wake")
            help: qsTr("When enabled, Qivra continuously listens for your wake phrase. Say the phrase to start dictating a command.")
            checked: page.model.voiceWakeActive
            onToggled: {
                page.model.setVoiceWake(checked)
                checked = Qt.binding(() => page.model.voiceWakeActive)
            }
        }
        RowLayout {
            spacing: 8
            Label { text: qsTr("Wake Phrase") }
            Item { Layout.fillWidth: true }
            TextField {
                Layout.preferredWidth: 200
                placeholderText: qsTr("Hey Qivra")
                text: page.model.wakePhrase
                onTextEdited: page.model.setWakePhrase(text)
                Accessible.name: qsTr("Wake phrase")
                ToolTip.visible: hovered
                ToolTip.text: qsTr("The phrase Qivra listens for. When it hears this, it plays a beep and starts transcribing your command.")
                ToolTip.delay: 600
            }
        }
        FormCaption {
            text: qsTr("Voice Wake keeps the microphone active at all times, listening for your wake phrase. When detected, Qivra beeps and enters Talk Mode to capture your command. The transcribed text is typed into the frontmost app.")
        }
        Label {
            objectName: "wakeStatus"
            visible: page.model.voiceWakeActive
            color: "#26a269"
            textFormat: Text.PlainText
            text: "👂 " + qsTr("Listening for \"%1\"...").arg(page.model.wakePhrase)
        }

        // --- push to talk ---
        PrefsHeading { text: qsTr("Push-to-Talk (Hold to Talk)"); level: 2 }
        PrefsToggle {
            objectName: "pushToTalk"
            text: qsTr("Enable system-wide hold-to-talk hotkey")
            help: qsTr("When enabled, you can hold a keyboard shortcut from any app to speak to Qivra.")
            checked: page.values.pushToTalkEnabled
            onToggled: page.model.setFlag("pushToTalkEnabled", checked)
        }
        EditorPicker {
            objectName: "hotkeyPicker"
            visible: page.values.pushToTalkEnabled
            Layout.fillWidth: true
            label: qsTr("Hotkey")
            options: page.model.hotkeys
            selection: page.model.hotkeyID
            help: qsTr("Choose a keyboard shortcut that doesn't conflict with your other apps. Hold it down to listen, release to stop.")
            onPicked: value => page.model.chooseHotkey(value)
        }
        FormCaption {
            visible: page.values.pushToTalkEnabled
            text: qsTr("Hold the hotkey to start listening. Release to stop and process your speech. Works in any application.")
        }
        Item { implicitHeight: 12 }
    }
}
