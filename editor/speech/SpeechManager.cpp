#include "editor/speech/SpeechManager.h"

#include <algorithm>
#include <cmath>

#include "editor/speech/SpeechProviders.h"
#include "editor/speech/SpeechRecognitionRuns.h"
#include "editor/speech/WhisperManager.h"
#include "platform/memory/FreedMemory.h"
#include "platform/text/Trim.h"

namespace qivra::editor {

namespace keys = speech_settings;
using platform::SpeechAuthorization;

SpeechManager::SpeechManager(Dependencies dependencies)
    : d_(std::move(dependencies)),
      systemSpeechOutput_(d_.synthesizer, d_.audioOutput, d_.loop, d_.loop),
      cloudTTSPlayer_({d_.loop, d_.loop, d_.audioOutput, d_.cloudSpeech,
                       [weak = std::weak_ptr<SpeechManager*>(self_)](const std::string& text) {
                           if (const auto self = weak.lock()) (*self)->addSystemMessage(text);
                       }}) {
    refreshPermissions();
    loadAvailableVoices();
    if (const auto stored = keys::storedText(d_.defaults, keys::interactionMode)) {
        if (const auto mode = speechInteractionModeFrom(*stored)) {
            interactionMode_.set(*mode);
            if (*mode == SpeechInteractionMode::coach && d_.startUIObservation)
                d_.startUIObservation();
        }
    }
    if (d_.defaults.value(keys::speakCoachReplies))
        speakCoachReplies_.set(d_.defaults.boolValue(keys::speakCoachReplies));
    addSystemMessage(readyMessage);
    // Each end of speech starts a quiet span; listing the voices above may
    // have loaded the synthesizer, so one starts now too.
    for (auto* busy : {&isListening, &isSpeaking, &isProcessingTranscription, &voiceWakeActive,
                       &microphoneTestActive})
        busy->stream().subscribe([this](bool now) {
            if (!now) releaseModelsWhenQuiet();
        });
    releaseModelsWhenQuiet();
}

SpeechManager::~SpeechManager() {
    *self_ = nullptr;
    if (pushToTalkState_ && d_.pushToTalkTap) d_.pushToTalkTap->stop();
    if (wake_) wake_->replaceTask(nullptr);
    if (wake_ && wake_->microphone) wake_->microphone->stop();
    if (recognition_) recognition_->cancel();
    if (microphoneTest_) microphoneTest_->stop();
}

std::function<void(std::function<void(SpeechManager&)>)> SpeechManager::poster() const {
    return [weak = std::weak_ptr<SpeechManager*>(self_), &loop = d_.loop](auto task) {
        loop.post([weak, task = std::move(task)] {
            if (const auto self = weak.lock(); self && *self) task(**self);
        });
    };
}

void SpeechManager::releaseModelsWhenQuiet() {
    const std::uint64_t span = ++quietSpan_;
    after(modelQuietSeconds, [span](SpeechManager& self) {
        if (self.quietSpan_ != span || !self.speechQuiet()) return;
        if (self.d_.recognizer) self.d_.recognizer->releaseIdleModels();
        if (self.d_.whisper && *self.d_.whisper->isModelLoaded) self.d_.whisper->releaseModel();
        // The synthesizer answers between utterances only: off the main thread.
        self.d_.loop.async([&synthesizer = self.d_.synthesizer] {
            synthesizer.releaseModels();
            platform::releaseFreedMemory();
        });
    });
}

bool SpeechManager::speechQuiet() const {
    return !*isListening && !*isSpeaking && !*isProcessingTranscription && !*voiceWakeActive &&
           !*microphoneTestActive &&
           !(d_.whisper && (d_.whisper->isRecording() || *d_.whisper->isTranscribing));
}

// --- state and settings ------------------------------------------------------

void SpeechManager::setSelectedHotkeyID(const std::string& id) {
    selectedHotkeyID_.set(id);
    d_.defaults.setValue(keys::hotkeyID, id);
}

void SpeechManager::persistHotkeyState(bool enabled) {
    d_.defaults.setValue(keys::hotkeyEnabled, enabled);
    d_.defaults.setValue(keys::hotkeyID, *selectedHotkeyID_);
}

void SpeechManager::appendMessage(SpeechMessage message) {
    messages.edit([&](auto& list) {
        list.push_back(std::move(message));
        if (list.size() > maxConversationMessages)
            list.erase(list.begin(), list.end() - maxConversationMessages);
    });
}

void SpeechManager::addSystemMessage(const std::string& text) {
    if (!messages->empty() && messages->back().role == SpeechMessage::Role::system &&
        messages->back().text == text)
        return;
    appendMessage({platform::Uuid::random(), SpeechMessage::Role::system, text, d_.loop.now()});
}

void SpeechManager::clearConversation() {
    messages.set({});
    addSystemMessage("Conversation cleared.");
}

void SpeechManager::setInteractionMode(SpeechInteractionMode mode) {
    if (*interactionMode_ == mode) return;
    interactionMode_.set(mode);
    d_.defaults.setValue(keys::interactionMode, std::string(rawValue(mode)));
    if (mode == SpeechInteractionMode::coach) {
        if (d_.startUIObservation) d_.startUIObservation();
        addSystemMessage(
            "🎧 Coach mode on. Your speech now goes to the Qivra coach for spoken replies.");
    } else {
        addSystemMessage("📝 Dictation mode on. Speech stays local or goes into the active app.");
    }
}

void SpeechManager::setSpeakCoachReplies(bool speak) {
    if (*speakCoachReplies_ == speak) return;
    speakCoachReplies_.set(speak);
    d_.defaults.setValue(keys::speakCoachReplies, speak);
    addSystemMessage(speak ? "🔊 Coach replies will be spoken aloud."
                           : "🔇 Coach replies will stay in text only.");
}

void SpeechManager::handlePluginAction(const std::string& action,
                                       const platform::UserInfo& userInfo) {
    // A number's double value, an integer converted; other kinds are absent.
    const auto number = [&](const char* key) -> std::optional<double> {
        if (const auto value = platform::numberValue(userInfo, key)) return value;
        if (const auto value = platform::integerValue(userInfo, key)) return double(*value);
        return std::nullopt;
    };
    const auto trimmedText = [&](const char* key) {
        return platform::trimmedWhitespace(platform::textValue(userInfo, key).value_or(""));
    };
    if (action == "speak" || action == "speakClipboard") {
        const std::string text = trimmedText("text");
        const std::string clipboard = platform::trimmedWhitespace(
            d_.clipboard ? d_.clipboard->text().value_or("") : std::string());
        const std::string spoken = text.empty() ? clipboard : text;
        if (spoken.empty()) return;
        const std::string voice = trimmedText("voice");
        std::optional<int> rate;
        if (const auto integer = platform::integerValue(userInfo, "rate"))
            rate = int(std::clamp<std::int64_t>(*integer, INT32_MIN, INT32_MAX));
        else if (const auto value = platform::numberValue(userInfo, "rate");
                 value && std::isfinite(*value))
            rate = int(std::clamp(std::trunc(*value), double(INT32_MIN), double(INT32_MAX)));
        speak(spoken, voice.empty() ? preferredVoiceName() : voice,
              rate.value_or(preferredSpeechRate()), false);
    } else if (action == "cancelSpeech") {
        stopSpeaking();
    } else if (action == "setVoice") {
        if (const std::string voice = trimmedText("voice"); !voice.empty())
            setPreferredVoice(voice);
    } else if (action == "setRate") {
        if (const auto rate = number("rate")) setPreferredSpeechRate(*rate);
    } else if (action == "startListening") {
        startListening("en-US", number("duration").value_or(30));
    } else if (action == "stopListening") {
        stopListening();
    } else if (action == "toggleListen") {
        *isListening ? stopListening() : startListening("en-US", 30);
    } else if (action == "startVoiceWake") {
        startVoiceWake(true);
    } else if (action == "stopVoiceWake") {
        stopVoiceWake();
    } else if (action == "toggleWake") {
        *voiceWakeActive ? stopVoiceWake() : startVoiceWake(true);
    }
}

void SpeechManager::testSpeaker() {
    speak("Testing speaker. If you can hear this clearly, Qivra speech output is working.",
          preferredVoiceName(), preferredSpeechRate(), false);
}

void SpeechManager::setPreferredVoice(const std::string& voice) {
    d_.defaults.setValue(keys::preferredVoice, voice);
}

void SpeechManager::setPreferredSpeechRate(double wordsPerMinute) {
    d_.defaults.setValue(keys::preferredRate, wordsPerMinute);
}

void SpeechManager::loadAvailableVoices() {
    std::weak_ptr<SpeechManager*> weak = self_;
    auto& synthesizer = d_.synthesizer;
    auto& loop = d_.loop;
    // The synthesizer answers between utterances only: ask off the main thread.
    d_.loop.async([weak, &synthesizer, &loop] {
        std::vector<SystemVoice> voices;
        for (const auto& voice : synthesizer.voices())
            voices.push_back(
                {voice.name, voice.name, voice.language, voiceQualityName(voice.quality)});
        loop.post([weak, voices = bestVoicePerName(std::move(voices))]() mutable {
            if (const auto self = weak.lock(); self && *self)
                (*self)->availableVoices.set(std::move(voices));
        });
    });
}

std::string SpeechManager::applySpeechCorrections(const std::string& text) const {
    auto corrections = builtInSpeechCorrections();
    if (d_.loadSpeechDictionary) {
        const auto user = d_.loadSpeechDictionary();
        corrections.insert(corrections.end(), user.begin(), user.end());
    }
    return editor::applySpeechCorrections(text, corrections);
}

// --- permissions ---------------------------------------------------------------

void SpeechManager::refreshPermissions() {
    micPermission.set(d_.permissions.microphone());
    speechPermission.set(d_.permissions.speechRecognition());
    pruneResolvedPermissionMessages();
}

bool SpeechManager::permissionsGranted() const {
    return *micPermission == SpeechAuthorization::authorized &&
           *speechPermission == SpeechAuthorization::authorized;
}

bool SpeechManager::allPermissionsGranted() const {
    return permissionsGranted() && accessibilityGranted();
}

bool SpeechManager::accessibilityGranted() const {
    return d_.accessibility.isTrusted();
}

std::vector<std::string> SpeechManager::missingUsageDescriptions() const {
    return keys::missingUsageDescriptions(d_.usageDescriptions);
}

std::string SpeechManager::missingUsageDescriptionList() const {
    std::string list;
    for (const auto& key : missingUsageDescriptions())
        list += (list.empty() ? "" : ", ") + key;
    return list;
}

bool SpeechManager::reportMissingUsageDescriptions() {
    const std::string list = missingUsageDescriptionList();
    if (list.empty()) return false;
    setStatus("Speech permissions unavailable");
    addSystemMessage("⚠️ This build is missing: " + list +
                     ". Rebuild Qivra Pro before requesting speech permissions again.");
    return true;
}

void SpeechManager::refuseListening(bool microphone, const std::string& notice,
                                    std::function<void(bool)>& done) {
    setStatus(microphone ? "Microphone permission needed" : "Speech Recognition permission needed");
    addSystemMessage("⚠️ " + notice + " " +
                     (microphone ? d_.permissions.microphoneRemedy()
                                 : d_.permissions.speechRecognitionRemedy()));
    d_.permissionHelper.openPrivacySettings(microphone ? "Privacy_Microphone"
                                                       : "Privacy_SpeechRecognition");
    done(false);
}

void SpeechManager::finishListeningCheck(std::function<void(bool)>& done) {
    refreshPermissions();
    done(true);
}

void SpeechManager::ensureListeningPermissions(bool needsSpeechRecognition,
                                               std::function<void(bool)> done) {
    if (reportMissingUsageDescriptions()) return done(false);
    refreshPermissions();
    setStatus("Requesting permissions...");
    const auto next = [needsSpeechRecognition](SpeechManager& self,
                                               std::function<void(bool)> done) {
        if (!needsSpeechRecognition) return self.finishListeningCheck(done);
        self.continueWithSpeechRecognition(std::move(done));
    };
    switch (*micPermission) {
        case SpeechAuthorization::notDetermined:
            d_.permissions.requestMicrophone([post = poster(), done, next](bool granted) mutable {
                post([granted, done, next](SpeechManager& self) mutable {
                    self.refreshPermissions();
                    if (!granted) return self.refuseListening(true, "Microphone denied.", done);
                    next(self, std::move(done));
                });
            });
            return;
        case SpeechAuthorization::authorized:
            return next(*this, std::move(done));
        default:
            return refuseListening(true, "Microphone access not granted.", done);
    }
}

void SpeechManager::continueWithSpeechRecognition(std::function<void(bool)> done) {
    refreshPermissions();
    switch (*speechPermission) {
        case SpeechAuthorization::notDetermined:
            d_.permissions.requestSpeechRecognition(
                [post = poster(), done](SpeechAuthorization answer) mutable {
                    post([answer, done](SpeechManager& self) mutable {
                        self.speechPermission.set(answer);
                        if (answer != SpeechAuthorization::authorized)
                            return self.refuseListening(false, "Speech Recognition denied.", done);
                        self.finishListeningCheck(done);
                    });
                });
            return;
        case SpeechAuthorization::authorized:
            return finishListeningCheck(done);
        default:
            return refuseListening(false, "Speech Recognition not granted.", done);
    }
}

void SpeechManager::requestSpeechInputPermissions(std::function<void(bool)> done) {
    ensureListeningPermissions(true, std::move(done));
}

void SpeechManager::requestPermissions(std::function<void(std::string)> told) {
    if (reportMissingUsageDescriptions()) {
        promptForAccessibility();
        if (told) told("This build is missing: " + missingUsageDescriptionList() + ".");
        return;
    }
    setStatus("Requesting permissions...");
    // Both answers, as they come; `told` hears once the second is in.
    struct Answers {
        std::optional<bool> microphone;
        std::optional<SpeechAuthorization> recognition;
        std::function<void(std::string)> told;
    };
    const auto answers = std::make_shared<Answers>(Answers{{}, {}, std::move(told)});
    const auto tell = [answers](SpeechManager& self) {
        if (!answers->told || !answers->microphone || !answers->recognition) return;
        std::string text;
        if (!*answers->microphone) text = "Microphone: " + self.d_.permissions.microphoneRemedy();
        if (*answers->recognition != SpeechAuthorization::authorized)
            text += (text.empty() ? "" : "\n") + std::string("Speech recognition: ") +
                    self.d_.permissions.speechRecognitionRemedy();
        std::exchange(answers->told, {})(text.empty() ? speechReady : text);
    };
    d_.permissions.requestMicrophone([post = poster(), answers, tell](bool granted) {
        post([granted, answers, tell](SpeechManager& self) {
            self.micPermission.set(self.d_.permissions.microphone());
            if (!granted)
                self.addSystemMessage("⚠️ Microphone denied. " +
                                      self.d_.permissions.microphoneRemedy());
            answers->microphone = granted;
            tell(self);
        });
    });
    d_.permissions.requestSpeechRecognition(
        [post = poster(), answers, tell](SpeechAuthorization answer) {
            post([answer, answers, tell](SpeechManager& self) {
                self.speechPermission.set(answer);
                if (answer == SpeechAuthorization::denied)
                    self.addSystemMessage("⚠️ Speech Recognition denied. " +
                                          self.d_.permissions.speechRecognitionRemedy());
                answers->recognition = answer;
                tell(self);
            });
        });
    promptForAccessibility();
    checkAllPermissions(1);
}

void SpeechManager::checkAllPermissions(int attempt) {
    std::weak_ptr<SpeechManager*> weak = self_;
    d_.loop.postAfter(platform::seconds(1.0), [weak, attempt] {
        const auto self = weak.lock();
        if (!self || !*self) return;
        SpeechManager& manager = **self;
        manager.micPermission.set(manager.d_.permissions.microphone());
        manager.speechPermission.set(manager.d_.permissions.speechRecognition());
        manager.pruneResolvedPermissionMessages();
        if (manager.permissionsGranted() && manager.accessibilityGranted()) {
            manager.setStatus("All permissions granted — ready!");
            manager.addSystemMessage("✅ All permissions granted (Mic, Speech, Accessibility).");
            return;
        }
        if (attempt < 10) return manager.checkAllPermissions(attempt + 1);
        std::string missing;
        const auto add = [&](const char* name) {
            missing += (missing.empty() ? "" : ", ") + std::string(name);
        };
        if (*manager.micPermission != SpeechAuthorization::authorized) add("Microphone");
        if (*manager.speechPermission != SpeechAuthorization::authorized) add("Speech Recognition");
        if (!manager.accessibilityGranted()) add("Accessibility");
        manager.setStatus("Missing: " + missing);
    });
}

void SpeechManager::pruneResolvedPermissionMessages() {
    const bool usageComplete = missingUsageDescriptions().empty();
    const bool microphone = *micPermission == SpeechAuthorization::authorized;
    const bool speech = *speechPermission == SpeechAuthorization::authorized;
    const auto resolved = [&](const SpeechMessage& message) {
        if (message.role != SpeechMessage::Role::system) return false;
        const auto has = [&](const char* part) {
            return message.text.find(part) != std::string::npos;
        };
        return (usageComplete && has("This build is missing:")) ||
               (microphone && (has("Microphone access not granted") || has("Microphone denied") ||
                               has("Microphone permission needed"))) ||
               (speech &&
                (has("Speech Recognition not granted") || has("Speech Recognition denied") ||
                 has("Speech Recognition permission needed")));
    };
    if (std::none_of(messages->begin(), messages->end(), resolved)) return;
    messages.edit([&](auto& list) { std::erase_if(list, resolved); });
}

bool SpeechManager::promptForAccessibility() {
    if (d_.accessibility.isTrusted()) return true;
    if (!hasPromptedAccessibility_) {
        const platform::SeamStatus status = d_.accessibility.requestPermission();
        hasPromptedAccessibility_ = true;
        d_.permissionHelper.revealCurrentAppInFinder();
        addSystemMessage("⚠️ Accessibility permission needed.\n1. " +
                         (status.message.empty()
                              ? std::string("Turn on assistive technologies in your "
                                            "desktop's accessibility settings.")
                              : status.message) +
                         "\n2. The file manager shows this exact app build: " +
                         d_.permissionHelper.currentAppName() +
                         "\n3. Linux has no per-program grant: once the bus answers, Qivra Pro "
                         "uses it without a restart.");
    } else {
        addSystemMessage(
            "ℹ️ Qivra Pro asks the accessibility bus again each time: once assistive "
            "technologies are on, applications started afterwards can be read.");
    }
    return false;
}

// --- speaking --------------------------------------------------------------------

std::string SpeechManager::preferredVoiceName() const {
    return keys::preferredVoiceName(d_.defaults);
}

int SpeechManager::preferredSpeechRate() const {
    return keys::preferredSpeechRate(d_.defaults);
}

void SpeechManager::speak(const std::string& text, const std::string& voice, int rate,
                          bool addToHistory) {
    if (text.empty()) return;
    stopSpeaking();
    if (addToHistory)
        appendMessage({platform::Uuid::random(), SpeechMessage::Role::ai, text, d_.loop.now()});
    const auto provider =
        ttsProviderFrom(keys::storedText(d_.defaults, keys::ttsProvider).value_or(""));
    SpeechOutputBackend& backend = provider && *provider != SpeechTTSProvider::apple
                                       ? static_cast<SpeechOutputBackend&>(cloudTTSPlayer_)
                                       : static_cast<SpeechOutputBackend&>(systemSpeechOutput_);
    double volume = 1.0;
    if (d_.speechVolume) {
        if (const auto stored = d_.speechVolume())
            volume = std::isnan(*stored) ? 0.0 : std::clamp(*stored, 0.0, 1.0);
    }
    std::weak_ptr<SpeechManager*> weak = self_;
    const auto alive = [weak]() -> SpeechManager* {
        const auto self = weak.lock();
        return self ? *self : nullptr;
    };
    SpeechCallbacks callbacks{
        [alive] {
            if (auto* self = alive()) {
                self->isSpeaking.set(true);
                self->setStatus("Speaking...");
            }
        },
        [alive](bool interrupted) {
            if (auto* self = alive()) {
                self->isSpeaking.set(false);
                self->setStatus(interrupted ? "Speech interrupted." : "Ready");
                self->endSpokenCoachReply();
            }
        },
        [alive](const std::string& message) {
            if (auto* self = alive()) {
                self->speechFailed(message);
                self->endSpokenCoachReply();
            }
        }};
    try {
        backend.speak(text, voice, rate, float(volume), std::move(callbacks));
    } catch (const SpeechOutputError& error) {
        speechFailed(error.what());
    }
}

void SpeechManager::endSpokenCoachReply() {
    if (std::exchange(resumeWakeAfterCoachReply_, false)) resumeVoiceWakeAfterTalk();
}

void SpeechManager::speechFailed(const std::string& message) {
    isSpeaking.set(false);
    setStatus("Failed to speak: " + message);
    addSystemMessage("❌ TTS error: " + message);
}

void SpeechManager::speakGuideNarration(const std::string& text) {
    speak(text, preferredVoiceName(), preferredSpeechRate(), false);
}

void SpeechManager::stopSpeaking() {
    systemSpeechOutput_.stop();
    cloudTTSPlayer_.stop();
    if (*isSpeaking) isSpeaking.set(false);
}

}  // namespace qivra::editor
