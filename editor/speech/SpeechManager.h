#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor/speech/CloudTTSPlayer.h"
#include "editor/speech/MicrophoneStream.h"
#include "editor/speech/PermissionHelper.h"
#include "editor/speech/PushToTalkDetector.h"
#include "editor/speech/SpeechCorrections.h"
#include "editor/speech/SpeechProviders.h"
#include "editor/speech/SpeechSettings.h"
#include "editor/speech/SpeechTypes.h"
#include "editor/speech/SystemSpeechOutputBackend.h"
#include "engine/Published.h"
#include "models/keys/HotkeyRecordingState.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/alerts/AlertPresenter.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/keyboard/EventTap.h"
#include "platform/keyboard/KeySynth.h"
#include "platform/notifications/UserInfo.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/speech/SpeechPermissionProbe.h"
#include "platform/speech/SpeechRecognizer.h"
#include "platform/time/EventLoop.h"
#include "platform/time/Timer.h"
#include "platform/workspace/Workspace.h"

namespace qivra::editor {

class WhisperManager;

// What the coach answered a question: the reply's text, or none with the
// coach's error ("NO_API_KEY", another text, or none).
struct CoachAnswer {
    std::optional<std::string> reply;
    std::optional<std::string> error;
};
// Asks the process's coach; `done` runs on the main thread.
using CoachAsk =
    std::function<void(const std::string& question, std::function<void(CoachAnswer)> done)>;

// What the clipboard staging panel shows: the dictated text, where it was
// meant to go, and its two actions (no paste action: no paste button).
struct ClipboardStaging {
    std::string text;
    std::string targetName;
    bool hasSnapshot = false;
    std::function<void()> paste;
    std::function<void()> restore;
};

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

        // Listening, dictation, push-to-talk and Voice Wake. A seam left out
        // fails what needs it with a notice, never with a crash.
        platform::SpeechRecognizer* recognizer = nullptr;
        platform::AudioInput* audioInput = nullptr;
        // The whisper and cloud routes' recorder and transcriber.
        WhisperManager* whisper = nullptr;
        // Push-to-talk's own tap, apart from the engine's hotkey tap.
        platform::EventTap* pushToTalkTap = nullptr;
        // Raised while the editor records a hotkey (the engine's); none: no
        // recorder ever holds the keys.
        const HotkeyRecordingState* hotkeyRecording = nullptr;
        platform::KeySynth* keySynth = nullptr;
        platform::Clipboard* clipboard = nullptr;
        platform::Workspace* workspace = nullptr;
        platform::SoundPlayer* sounds = nullptr;
        platform::AlertPresenter* alerts = nullptr;
        CoachAsk askCoach = {};
        std::function<void(ClipboardStaging)> presentClipboardStaging = {};
        std::function<void(bool visible)> showVoiceWakePanel = {};
    };

    static constexpr std::size_t maxConversationMessages = 500;
    // How long speech stays quiet (nothing heard, said, transcribed or
    // awaited by Voice Wake or a microphone test) before the recognizer's,
    // whisper's and the synthesizer's models are freed; the next use loads
    // them again.
    static constexpr double modelQuietSeconds = 60;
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
    // What the last microphone test found, in words for the Audio pane: why
    // it did not start or failed, or whether it heard sound; empty while one
    // runs and before the first.
    Published<std::string> microphoneTestResult{objectWillChange};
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
    // `told`, when given, gets what the microphone and the recognizer
    // answered in words, once both have (on the main thread).
    void requestPermissions(std::function<void(std::string)> told = {});
    void pruneResolvedPermissionMessages();
    bool promptForAccessibility();

    // --- speaking ------------------------------------------------------------
    void speak(const std::string& text, const std::string& voice, int rate, bool addToHistory);
    void speakGuideNarration(const std::string& text);
    void stopSpeaking();
    std::string preferredVoiceName() const;
    int preferredSpeechRate() const;

    // Carries out a speech command's request (the "qvSpeechPluginAction"
    // notification): speaking, the preferred voice and rate, listening and
    // Voice Wake. Unknown actions and values of the wrong kind fall back.
    void handlePluginAction(const std::string& action, const platform::UserInfo& userInfo);
    void testSpeaker();

    // --- listening (every route) ----------------------------------------------
    void startListening(const std::string& language, double duration);
    void stopListening();
    void finishTranscription(const std::string& text);
    void tearDownRecognition();
    // The peak of a test's loudest buffer above which it heard sound.
    static constexpr float heardSoundPeak = 0.01f;
    static constexpr const char* soundHeard = "Sound was heard: the microphone works.";
    static constexpr const char* noSoundHeard =
        "No sound was heard. Check that the microphone is connected, chosen above and not "
        "muted.";
    static constexpr const char* speechReady = "Microphone and speech recognition are ready.";
    void startMicrophoneTest();
    void stopMicrophoneTest();
    std::string idleStatus() const;

    // --- dictation delivery and the coach ---------------------------------------
    void sendTypedCoachPrompt(const std::string& text);
    void restoreStagedClipboard();
    // The clipboard as the last paste or staging found it; none after a restore.
    bool hasStagedClipboardSnapshot() const { return stagedClipboardSnapshot_.has_value(); }

    // --- push-to-talk and hold-to-talk -------------------------------------------
    void startPushToTalk();
    void stopPushToTalk();
    void togglePushToTalkDictation();
    // The press and release of a hold-to-talk control. A release before the
    // listening began (permissions still awaited) abandons that start.
    void beginHoldToTalk();
    void endHoldToTalk();
    // True from a hold's press to its release.
    bool holdToTalkPressed() const { return holdToTalkPressed_; }
    // A start waits for permissions; cancelling abandons it.
    bool hasPendingListeningStart() const { return pendingStart_ != 0; }
    void cancelPendingListeningStart() { pendingStart_ = 0; }
    // At launch: push-to-talk again when it was on and may run without asking.
    void restoreHotkeyIfNeeded();
    // When the application becomes active: push-to-talk once trust arrived.
    void retryHotkeyAfterPermissionChange();

    // --- Voice Wake ----------------------------------------------------------------
    void startVoiceWake(bool showPanel);
    void stopVoiceWake();
    void restoreVoiceWakeIfNeeded();
    void resumeVoiceWakeAfterTalk();

private:
    void setStatus(std::string text) { statusMessage.set(std::move(text)); }
    std::vector<std::string> missingUsageDescriptions() const;
    // The missing usage descriptions joined by ", "; empty when none is.
    std::string missingUsageDescriptionList() const;
    // Reports missing usage descriptions; true when one is missing.
    bool reportMissingUsageDescriptions();
    void refuseListening(bool microphone, const std::string& notice,
                         std::function<void(bool)>& done);
    void continueWithSpeechRecognition(std::function<void(bool)> done);
    void finishListeningCheck(std::function<void(bool)>& done);
    void checkAllPermissions(int attempt);
    void speechFailed(const std::string& message);
    void setIdleStatus() { setStatus(idleStatus()); }
    // The end of a spoken coach reply in a talk turn brings Voice Wake back.
    void endSpokenCoachReply();

    // Listening (SpeechListening.cpp).
    struct RecognitionRun;
    // Starts listening once the permissions asked for have arrived, while
    // `ticket` is still the pending start.
    void waitForListeningPermissions(const std::string& language, double duration,
                                     std::uint64_t ticket, int check);
    void warnProviderFallbackOnce(const std::string& kind, const std::string& provider,
                                  const std::string& fallback);
    void startPlatformRecognition(const std::string& language, double duration);
    void handleRecognitionUpdate(std::uint64_t run, const platform::RecognitionEvent& event);
    void startWhisperListening(double duration);
    void finishWhisperListening();
    void startCloudListening(double duration);
    using RouteFailure = void (*)(SpeechManager&, const std::string& message);
    // The whisper manager's recording for `run`; its failure, while the run
    // is the current one, goes to `failed`.
    void recordForRun(std::uint64_t run, RouteFailure failed);
    // Calls `finish` after `duration` when `run` is still listening.
    void finishAfterLimit(std::uint64_t run, double duration, void (SpeechManager::*finish)());
    void finishCloudListening();
    // Begins a run: the flags and texts every route sets, and its number.
    std::uint64_t beginListeningRun(const std::string& status);
    // Runs `task` after `delay` while the manager exists.
    void after(double seconds, std::function<void(SpeechManager&)> task);
    // Frees the speech models once speech has stayed quiet for
    // `modelQuietSeconds` from now; a later call starts the span again.
    void releaseModelsWhenQuiet();
    bool speechQuiet() const;

    // Delivery (SpeechDelivery.cpp).
    void deliverDictation(const std::string& text);
    std::optional<platform::RunningApplication> resolveDictationTarget() const;
    bool isOwnApplication(const std::optional<platform::RunningApplication>& app) const;
    void insertDictatedText(const std::string& text, const platform::RunningApplication& target);
    void typeText(const std::string& text);
    void pasteDictatedText(const std::string& text, const platform::RunningApplication& target);
    void postCommandV();
    void stageDictatedTextOnClipboard(const std::string& text, const std::string& targetName);
    void takeClipboardSnapshotAndWrite(const std::string& text);
    void sendCoachPrompt(const std::string& text, bool typed);
    void handleCoachAnswer(CoachAnswer answer);

    // Push-to-talk (SpeechPushToTalk.cpp).
    void pushToTalkPressed();

    // Voice Wake (SpeechVoiceWake.cpp).
    void activateVoiceWake(bool showPanel);
    void prepareForVoiceWake();
    void persistVoiceWakeState(bool enabled);
    bool startWakeRecognition();
    void restartWakeRecognitionTask();
    void handleWakeRecognition(std::uint64_t generation, const platform::RecognitionEvent& event);
    void scheduleWakeTaskRenewal();
    // Whether the wake listener's microphone is open and delivering.
    bool wakeAudioRuns() const;
    void handleWakePhraseDetected();
    void stopWakeRecognition();
    void showVoiceWakeAlert(const std::string& text);
    void showWakePanel(bool visible);
    std::string wakeListeningStatus() const;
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
    // The latest quiet span; an earlier one's end frees nothing.
    std::uint64_t quietSpan_ = 0;
    // Queued work holds this weakly and does nothing once the manager is gone.
    std::shared_ptr<SpeechManager*> self_ = std::make_shared<SpeechManager*>(this);
    // After self_: its notices reach the manager through it.
    CloudTTSPlayer cloudTTSPlayer_;

    // Listening.
    std::uint64_t listeningRun_ = 0;
    // The route the current (or last) run took.
    std::optional<SpeechSTTProvider> listeningRoute_;
    // The start waiting for permissions (0: none), and the last ticket given.
    std::uint64_t pendingStart_ = 0;
    std::uint64_t pendingStartTicket_ = 0;
    bool holdToTalkPressed_ = false;
    std::shared_ptr<RecognitionRun> recognition_;
    std::set<std::string> warnedProviderFallbacks_;
    std::shared_ptr<MicrophoneStream> microphoneTest_;
    // The loudest buffer's peak of the test that runs.
    float microphoneTestPeak_ = 0;
    // Delivery.
    bool pasteAfterTranscription_ = false;
    std::optional<platform::RunningApplication> previousApp_;
    std::optional<ClipboardSnapshot> stagedClipboardSnapshot_;
    std::uint64_t typedCoachRequest_ = 0;
    bool resumeWakeAfterCoachReply_ = false;
    // Push-to-talk: the detection's state, shared with the tap's thread.
    std::shared_ptr<PushToTalkTapState> pushToTalkState_;
    // Voice Wake.
    struct WakeListener;
    std::shared_ptr<WakeListener> wake_;
    std::uint64_t wakeGeneration_ = 0;
    platform::Timer wakeRestartTimer_{d_.loop};
    platform::Timer wakeRenewalTimer_{d_.loop};
};

}  // namespace qivra::editor
