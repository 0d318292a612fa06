import QtQuick
import QtQuick.Controls
import "qrc:/Qivra/Editor"

// The speech views on their own, for screenshots. Context: `speechPanel`
// (SpeechPanelModel), `speechPrefs` (SpeechPreferencesModel), `audioPrefs`
// (AudioPreferencesModel), `shownView` ("area", "speech" or "audio").
ApplicationWindow {
    id: window
    visible: true
    width: 1100
    height: 700

    Loader {
        anchors.fill: parent
        active: shownView === "area"
        sourceComponent: SpeechView { model: speechPanel }
    }
    ScrollView {
        id: scroll
        anchors.fill: parent
        visible: shownView !== "area"
        contentWidth: availableWidth
        Loader {
            width: scroll.availableWidth
            active: shownView === "speech"
            sourceComponent: SpeechSoundPrefsView { model: speechPrefs }
        }
        Loader {
            width: scroll.availableWidth
            active: shownView === "audio"
            sourceComponent: AudioPrefsView { model: audioPrefs }
        }
    }
}
