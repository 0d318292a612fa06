// Voice Wake: the microphone kept open for the wake phrase, and the talk
// turn the phrase starts.
#include "editor/speech/SpeechManager.h"
#include "editor/speech/SpeechRecognitionRuns.h"
#include "platform/audio/CaptureConversion.h"
#include "plugins/files-system/speech/SpeechPlugin.h"

namespace qivra::editor {

namespace keys = speech_settings;

namespace {

constexpr double taskRenewal = 45.0;
constexpr double restartAfterError = 0.5;
constexpr double resumeAfterTalk = 1.0;
constexpr double restoreAtLaunch = 1.0;

bool describesCancellation(std::string text) {
    for (auto& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text.find("canceled") != std::string::npos;
}

}  // namespace

std::string SpeechManager::wakeListeningStatus() const {
    return "👂 Listening for \"" + *voiceWakePhrase + "\"...";
}

void SpeechManager::showWakePanel(bool visible) {
    if (d_.showVoiceWakePanel) d_.showVoiceWakePanel(visible);
}

void SpeechManager::showVoiceWakeAlert(const std::string& text) {
    if (!d_.alerts) return;
    // Modal: it waits for the user on a worker, never on the main thread.
    d_.loop.async([&alerts = *d_.alerts, text] {
        alerts.runModal(
            {"Voice Wake Could Not Start", text, {"OK"}, platform::AlertStyle::Warning, 0, 0});
    });
}

void SpeechManager::persistVoiceWakeState(bool enabled) {
    d_.defaults.setValue(keys::voiceWakeEnabled, enabled);
    d_.defaults.setValue(keys::voiceWakePhrase, *voiceWakePhrase);
}

void SpeechManager::startVoiceWake(bool showPanel) {
    if (*voiceWakeActive) {
        addSystemMessage("ℹ️ Voice Wake is already active.");
        if (showPanel) showWakePanel(true);
        return;
    }
    if (const std::string list = missingUsageDescriptionList(); !list.empty()) {
        setStatus("Voice Wake unavailable in this build");
        addSystemMessage("⚠️ Voice Wake cannot start because this build is missing: " + list +
                         ". Rebuild Qivra Pro and try again.");
        showVoiceWakeAlert("Voice Wake is unavailable in this build because " + list +
                           " is missing from the build's usage descriptions.");
        return;
    }
    setStatus("Starting Voice Wake...");
    const std::weak_ptr<SpeechManager*> weak = self_;
    ensureListeningPermissions(true, [weak, showPanel](bool granted) {
        const auto self = weak.lock();
        if (!self || !*self) return;
        SpeechManager& manager = **self;
        if (granted) return manager.activateVoiceWake(showPanel);
        manager.setStatus("Voice Wake needs permissions");
        manager.addSystemMessage(
            "⚠️ Voice Wake needs Microphone and Speech Recognition. Connect a microphone and "
            "install the on-device recognizer's model (pocketsphinx-en-us).");
        manager.showVoiceWakeAlert(
            "Voice Wake needs Microphone and Speech Recognition permissions.");
    });
}

void SpeechManager::activateVoiceWake(bool showPanel) {
    prepareForVoiceWake();
    voiceWakeActive.set(true);
    setStatus(wakeListeningStatus());
    addSystemMessage("Voice Wake activated. Say \"" + *voiceWakePhrase + "\" to start talking.");
    persistVoiceWakeState(true);
    if (!startWakeRecognition()) {
        voiceWakeActive.set(false);
        isInTalkMode.set(false);
        persistVoiceWakeState(false);
        setStatus("Voice Wake failed to start");
        addSystemMessage(
            "⚠️ Voice Wake could not start the microphone. Check that a microphone is "
            "connected "
            "and the sound server is running.");
        showVoiceWakeAlert(
            "Voice Wake could not start listening. Check Microphone and Speech Recognition "
            "permissions.");
        return;
    }
    if (showPanel)
        showWakePanel(true);
    else
        addSystemMessage("ℹ️ Voice Wake resumed in the background.");
}

void SpeechManager::prepareForVoiceWake() {
    stopMicrophoneTest();
    if (*isSpeaking) stopSpeaking();
    if (*isListening || *isProcessingTranscription) tearDownRecognition();
    stopWakeRecognition();
}

bool SpeechManager::startWakeRecognition() {
    if (!*voiceWakeActive || *isInTalkMode) return false;
    if (*isListening || *isProcessingTranscription) tearDownRecognition();
    if (!d_.recognizer || !d_.recognizer->isAvailable("en-US") || !d_.audioInput) {
        setStatus("❌ Speech recognizer not available");
        addSystemMessage(
            "⚠️ Speech recognizer is not available right now. Try again in a moment.");
        return false;
    }
    wakePartialText.set("");
    auto wake = std::make_shared<WakeListener>();
    wake_ = wake;
    const auto post = poster();
    const std::weak_ptr<WakeListener> weakWake = wake;
    wake->microphone = MicrophoneStream::open(
        *d_.audioInput, d_.loop,
        {[post, weakWake](std::optional<std::string> failure) {
             if (!failure) return;
             post([weakWake, failure](SpeechManager& self) {
                 if (!self.wake_ || self.wake_ != weakWake.lock()) return;
                 self.setStatus("❌ Voice Wake audio failed");
                 self.addSystemMessage("❌ Could not start Voice Wake audio: " + *failure);
                 self.stopWakeRecognition();
             });
         },
         [weakWake](float, std::span<const float> samples) {
             const auto live = weakWake.lock();
             if (!live || samples.empty()) return;
             std::lock_guard guard(live->lock);
             if (live->task) live->task->append(samples, {platform::recognitionSampleRate, 1});
         }});
    restartWakeRecognitionTask();
    scheduleWakeTaskRenewal();
    return true;
}

void SpeechManager::restartWakeRecognitionTask() {
    if (!wake_ || !d_.recognizer) return;
    const std::uint64_t generation = ++wakeGeneration_;
    platform::RecognitionHints hints{plugins::SpeechPlugin::wakeContextualStrings(*voiceWakePhrase),
                                     true};
    wake_->replaceTask(d_.recognizer->startWithHints(
        "en-US", hints, [post = poster(), generation](const platform::RecognitionEvent& event) {
            post([generation, event](SpeechManager& self) {
                self.handleWakeRecognition(generation, event);
            });
        }));
}

void SpeechManager::handleWakeRecognition(std::uint64_t generation,
                                          const platform::RecognitionEvent& event) {
    if (!*voiceWakeActive || *isInTalkMode || generation != wakeGeneration_) return;
    if (event.text && !event.text->empty()) {
        wakePartialText.set(*event.text);
        if (plugins::SpeechPlugin::matchesWakePhrase(*event.text, *voiceWakePhrase)) {
            stopWakeRecognition();
            handleWakePhraseDetected();
            return;
        }
    }
    if (!event.error || describesCancellation(*event.error)) return;
    if (wakeAudioRuns()) return restartWakeRecognitionTask();
    wakeRestartTimer_.startOneShot(platform::seconds(restartAfterError),
                                   [this] { startWakeRecognition(); });
}

bool SpeechManager::wakeAudioRuns() const {
    return wake_ && wake_->microphone && wake_->microphone->running();
}

void SpeechManager::scheduleWakeTaskRenewal() {
    wakeRenewalTimer_.startRepeating(platform::seconds(taskRenewal), [this] {
        if (*voiceWakeActive && !*isInTalkMode && wakeAudioRuns()) restartWakeRecognitionTask();
    });
}

void SpeechManager::handleWakePhraseDetected() {
    isInTalkMode.set(true);
    showWakePanel(false);
    setStatus("🎙️ Talk Mode — listening for your command...");
    addSystemMessage("Wake phrase detected! Listening for your command...");
    if (d_.sounds) d_.sounds->play("Tink");
    previousApp_ = d_.workspace ? d_.workspace->frontmostApplication() : std::nullopt;
    pasteAfterTranscription_ = true;
    startListening("en-US", 30);
}

void SpeechManager::resumeVoiceWakeAfterTalk() {
    isInTalkMode.set(false);
    if (!*voiceWakeActive) return;
    setStatus(wakeListeningStatus());
    after(resumeAfterTalk, [](SpeechManager& self) {
        if (!*self.voiceWakeActive || self.startWakeRecognition()) return;
        self.voiceWakeActive.set(false);
        self.persistVoiceWakeState(false);
        self.showWakePanel(false);
        self.addSystemMessage("⚠️ Voice Wake stopped because listening could not restart.");
    });
}

void SpeechManager::stopWakeRecognition() {
    wakeRenewalTimer_.cancel();
    if (const auto wake = std::exchange(wake_, nullptr)) {
        if (wake->microphone) wake->microphone->stop();
        wake->replaceTask(nullptr);
    }
    ++wakeGeneration_;
    wakePartialText.set("");
}

void SpeechManager::stopVoiceWake() {
    voiceWakeActive.set(false);
    isInTalkMode.set(false);
    wakePartialText.set("");
    stopWakeRecognition();
    wakeRestartTimer_.cancel();
    showWakePanel(false);
    setStatus("Ready");
    addSystemMessage("Voice Wake deactivated.");
    persistVoiceWakeState(false);
}

void SpeechManager::restoreVoiceWakeIfNeeded() {
    if (const auto phrase = keys::storedText(d_.defaults, keys::voiceWakePhrase))
        voiceWakePhrase.set(*phrase);
    if (!d_.defaults.boolValue(keys::voiceWakeEnabled)) return;
    refreshPermissions();
    if (permissionsGranted()) {
        after(restoreAtLaunch, [](SpeechManager& self) { self.startVoiceWake(false); });
        return;
    }
    setStatus("Voice Wake paused until Microphone and Speech Recognition are granted.");
    addSystemMessage(
        "ℹ️ Voice Wake is enabled, but Qivra will not prompt on launch. Grant Microphone and "
        "Speech Recognition, then start Voice Wake from Speech settings.");
}

}  // namespace qivra::editor
