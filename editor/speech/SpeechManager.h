#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/speech/CloudTTSPlayer.h"
#include "editor/speech/PermissionHelper.h"
#include "editor/speech/SpeechCorrections.h"
#include "editor/speech/SpeechSettings.h"
#include "editor/speech/SpeechTypes.h"
#include "editor/speech/SystemSpeechOutputBackend.h"
#include "engine/Published.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/notifications/UserInfo.h"
#include "platform/speech/SpeechPermissionProbe.h"
#include "platform/time/EventLoop.h"

namespace qivra::editor {

// The one object behind the product's speech: its status line and
// conversation, its settings in the user defaults, the installed voices,
// the permissions speech input needs, and speech output. Created once in
// the program's main and injected. Main thread only; platform answers from
// other threads come back through the main queue, holding the manager
// weakly. Operations never throw: failures end in the status line and a
// notice in the conversation.
class SpeechManager {
public:
    struct Dependencies {
        platform::UserDefaults& defaults;
        platform::EventLoop& loop;
        platform::SpeechSynthesizer& synthesizer;
        platform::AudioOutput& audioOutput;
        platform::SpeechPermissionProbe& permissions;
        platform::Accessibility& accessibility;
        PermissionHelper& permissionHelper;
        // The user's speech dictionary, read afresh on each call.
        std::function<std::vector<SpeechCorrection>()> loadSpeechDictionary;
        // Starts the cross-application observation (coach mode).
        std::function<void()> startUIObservation;
        // The engine's speech volume, none while no engine exists.
        std::function<std::optional<double>()> speechVolume;
        speech_settings::UsageDescriptions usageDescriptions =
            speech_settings::builtInUsageDescriptions();
        // The cloud voices' settings, keys and network; none: cloud speech
        // output fails with the provider message.
        const CloudSpeechServices* cloudSpeech = nullptr;
    };

    static constexpr std::size_t maxConversationMessages = 500;
    static constexpr const char* readyMessage =
        "Qivra Speech ready. Enable push-to-talk or use the buttons below.";

    explicit SpeechManager(Dependencies dependencies);
    ~SpeechManager();
    SpeechManager(const SpeechManager&) = delete;
    SpeechManager& operator=(const SpeechManager&) = delete;

    // The launch defaults, applied before the manager is made.
    static void applyLaunchDefaults(platform::UserDefaults& defaults) {
        speech_settings::applyLaunchDefaults(defaults);
    }

    // --- published state ---------------------------------------------------
    Signal<> objectWillChange;
    Published<std::string> statusMessage{objectWillChange, "Ready"};
    Published<bool> isSpeaking{objectWillChange, false};
    Published<bool> isListening{objectWillChange, false};
    Published<std::string> transcribedText{objectWillChange};
    Published<std::string> partialText{objectWillChange};
    Published<float> audioLevel{objectWillChange, 0};
    Published<float> microphoneTestLevel{objectWillChange, 0};
    Published<bool> isProcessingTranscription{objectWillChange, false};
    Published<platform::SpeechAuthorization> micPermission{
        objectWillChange, platform::SpeechAuthorization::notDetermined};
    Published<platform::SpeechAuthorization> speechPermission{
        objectWillChange, platform::SpeechAuthorization::notDetermined};
    Published<std::vector<SpeechMessage>> messages{objectWillChange};
    Published<bool> pushToTalkActive{objectWillChange, false};
    Published<std::vector<SystemVoice>> availableVoices{objectWillChange};
    Published<bool> microphoneTestActive{objectWillChange, false};
    const Published<SpeechInteractionMode>& interactionMode() const { return interactionMode_; }
    const Published<bool>& speakCoachReplies() const { return speakCoachReplies_; }
    const Published<std::string>& selectedHotkeyID() const { return selectedHotkeyID_; }
    Published<bool> voiceWakeActive{objectWillChange, false};
    Published<std::string> voiceWakePhrase{objectWillChange, "Hey Qivra"};
    Published<std::string> wakePartialText{objectWillChange};
    Published<bool> isInTalkMode{objectWillChange, false};

    // --- state and settings ------------------------------------------------
    const HotkeyPreset& selectedHotkey() const { return HotkeyPreset::withID(*selectedHotkeyID_); }
    // Also written to "speechHotkeyID".
    void setSelectedHotkeyID(const std::string& id);
    void persistHotkeyState(bool enabled);
    void appendMessage(SpeechMessage message);
    // Skipped when the last message is a system message with the same text.
    void addSystemMessage(const std::string& text);
    void clearConversation();
    void setInteractionMode(SpeechInteractionMode mode);
    void setSpeakCoachReplies(bool speak);
    void setPreferredVoice(const std::string& voice);
    void setPreferredSpeechRate(double wordsPerMinute);
    // Rebuilds `availableVoices` from the synthesizer (read on a worker).
    void loadAvailableVoices();
    // The built-in corrections, then the user's dictionary.
    std::string applySpeechCorrections(const std::string& text) const;

    // --- permissions ---------------------------------------------------------
    void refreshPermissions();
    bool permissionsGranted() const;
    bool allPermissionsGranted() const;
    bool accessibilityGranted() const;
    // Makes sure the microphone (and speech recognition when asked) may be
    // used, asking where the desktop asks; `done` gets whether all may.
    void ensureListeningPermissions(bool needsSpeechRecognition, std::function<void(bool)> done);
    void requestSpeechInputPermissions(std::function<void(bool)> done);
    // Asks for everything and watches ten seconds for all of it to arrive.
    void requestPermissions();
    void pruneResolvedPermissionMessages();
    bool promptForAccessibility();

    // --- speaking ------------------------------------------------------------
    void speak(const std::string& text, const std::string& voice, int rate, bool addToHistory);
    void speakGuideNarration(const std::string& text);
    void stopSpeaking();
    std::string preferredVoiceName() const;
    int preferredSpeechRate() const;

    // Carries out a speech command's request (the "qvSpeechPluginAction"
    // notification): "speak" and "speakClipboard" say its text (its voice
    // and rate, held to 80-400, else the preferred ones), "cancelSpeech"
    // stops, "setVoice" and "setRate" become the preferred ones. Listening
    // and wake requests are not carried out: their answer is the note for
    // the activity log, as is that of an unknown action. Main thread.
    std::optional<std::string> handlePluginAction(const std::string& action,
                                                  const platform::UserInfo& userInfo);
    static constexpr const char* listeningUnavailable = "Listening is not available yet";

private:
    void setStatus(std::string text) { statusMessage.set(std::move(text)); }
    std::vector<std::string> missingUsageDescriptions() const;
    // Reports missing usage descriptions; true when one is missing.
    bool reportMissingUsageDescriptions();
    void refuseListening(bool microphone, const std::string& notice,
                         std::function<void(bool)>& done);
    void continueWithSpeechRecognition(std::function<void(bool)> done);
    void finishListeningCheck(std::function<void(bool)>& done);
    void checkAllPermissions(int attempt);
    void speechFailed(const std::string& message);
    // Posts a task to the main queue that runs while the manager exists;
    // safe to call from any thread, after the manager is gone too.
    std::function<void(std::function<void(SpeechManager&)>)> poster() const;

    Dependencies d_;
    Published<SpeechInteractionMode> interactionMode_{objectWillChange,
                                                      SpeechInteractionMode::dictate};
    Published<bool> speakCoachReplies_{objectWillChange, true};
    Published<std::string> selectedHotkeyID_{objectWillChange, HotkeyPreset::defaultPreset().id};
    SystemSpeechOutputBackend systemSpeechOutput_;
    bool hasPromptedAccessibility_ = false;
    // Queued work holds this weakly and does nothing once the manager is gone.
    std::shared_ptr<SpeechManager*> self_ = std::make_shared<SpeechManager*>(this);
    // After self_: its notices reach the manager through it.
    CloudTTSPlayer cloudTTSPlayer_;
};

}  // namespace qivra::editor
