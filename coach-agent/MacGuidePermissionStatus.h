#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "models/preferences/AppPreferenceKeys.h"
#include "platform/settings/UserDefaults.h"
#include "platform/speech/SpeechPermissionProbe.h"

namespace qivra {

// What the verbal guide and speech input need, as one snapshot: the three
// permissions and the user's three guide switches, with the texts that say
// what is missing and what to do next.
struct MacGuidePermissionStatus {
    bool accessibilityGranted = false;
    bool microphoneGranted = false;
    bool speechRecognitionGranted = false;
    bool overlayEnabled = false;
    bool speakUnderPointerEnabled = false;
    bool explainHotkeyEnabled = false;
    bool operator==(const MacGuidePermissionStatus&) const = default;

    static constexpr std::string_view overlayEnabledKey = AppPreferenceKeys::guideOverlayEnabled;
    static constexpr std::string_view speakUnderPointerKey = AppPreferenceKeys::speakUnderPointer;
    static constexpr std::string_view explainHotkeyKey = AppPreferenceKeys::explainHotkeyEnabled;

    // `accessibilityGranted` as the observation centre last found it (asking
    // the bus here could block the caller); the speech permissions from
    // `speech`, none of them granted without one.
    static MacGuidePermissionStatus live(bool accessibilityGranted,
                                         platform::SpeechPermissionProbe* speech,
                                         const platform::UserDefaults& defaults);
    // The switches as stored: overlay and speaking off when missing, the
    // explain hotkey on unless a Boolean says otherwise.
    static MacGuidePermissionStatus fromStoredPreferences(bool accessibilityGranted,
                                                          bool microphoneGranted,
                                                          bool speechRecognitionGranted,
                                                          const platform::UserDefaults& defaults);

    std::vector<std::string> verbalGuideBlockers() const;
    std::vector<std::string> speechInputBlockers() const;
    bool speechInputReady() const { return microphoneGranted && speechRecognitionGranted; }
    std::vector<std::string> verbalSetupSteps() const;
    std::vector<std::string> speechInputSetupSteps() const;
    std::string verbalSetupNarration() const;
    std::string speechInputSetupNarration() const;
    std::string verbalDiagnosticsDetail() const;
    std::string speechInputDiagnosticsDetail(bool pttActive, bool voiceWakeActive) const;
};

}  // namespace qivra
