// Listening: the three routes from the microphone to one final text, and
// the microphone test.
#include "editor/speech/CloudSpeech.h"
#include "editor/speech/SpeechManager.h"
#include "editor/speech/SpeechProviders.h"
#include "editor/speech/SpeechRecognitionRuns.h"
#include "editor/speech/WhisperManager.h"
#include "platform/audio/CaptureConversion.h"

#include <algorithm>
#include <cmath>

namespace qivra::editor {

namespace keys = speech_settings;
using platform::SpeechAuthorization;

namespace {

std::optional<SpeechSTTProvider> currentProvider(const platform::UserDefaults& defaults) {
    return sttProviderFrom(keys::storedText(defaults, keys::sttProvider).value_or(""));
}

bool isCloud(std::optional<SpeechSTTProvider> provider) {
    return provider == SpeechSTTProvider::openAIWhisper || provider == SpeechSTTProvider::meta ||
           provider == SpeechSTTProvider::google;
}

}  // namespace

std::string SpeechManager::idleStatus() const {
    return *pushToTalkActive ? "Tap " + selectedHotkey().label + " to talk" : "Ready";
}

void SpeechManager::after(double seconds, std::function<void(SpeechManager&)> task) {
    // A duration from a command may be anything: keep the conversion defined.
    const double delay = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 1e9) : 0.0;
    d_.loop.postAfter(platform::seconds(delay),
                      [weak = std::weak_ptr<SpeechManager*>(self_), task = std::move(task)] {
                          if (const auto self = weak.lock(); self && *self) task(**self);
                      });
}

void SpeechManager::startListening(const std::string& language, double duration) {
    if (*isListening) return;
    refreshPermissions();
    const auto provider = currentProvider(d_.defaults);
    if (provider != SpeechSTTProvider::custom) {
        const bool speechNeeded = !provider || provider == SpeechSTTProvider::apple;
        if (*micPermission == SpeechAuthorization::notDetermined ||
            (speechNeeded && *speechPermission == SpeechAuthorization::notDetermined)) {
            addSystemMessage(std::string(onDeviceRecognizerName) +
                             " needs a microphone and its speech model: checking both now.");
            requestPermissions();
            // After the request's own line: this one says what happens next.
            setStatus("Allow Microphone and Speech Recognition, then Qivra will start listening.");
            pendingStart_ = ++pendingStartTicket_;
            return waitForListeningPermissions(language, duration, pendingStart_, 1);
        }
    }
    pendingStart_ = 0;
    if (*microphoneTestActive) stopMicrophoneTest();
    if (*isSpeaking) stopSpeaking();
    // The run ends through the route it started with, whatever the setting
    // says by then.
    listeningRoute_ = currentProvider(d_.defaults);
    if (listeningRoute_ == SpeechSTTProvider::whisperLocal) return startWhisperListening(duration);
    if (isCloud(listeningRoute_)) return startCloudListening(duration);
    if (listeningRoute_ == SpeechSTTProvider::custom)
        warnProviderFallbackOnce("STT", "Custom Endpoint", "Apple");
    startPlatformRecognition(language, duration);
}

void SpeechManager::waitForListeningPermissions(const std::string& language, double duration,
                                                std::uint64_t ticket, int check) {
    after(0.4, [language, duration, ticket, check](SpeechManager& self) {
        // Abandoned (a hold released) or replaced by a later start.
        if (self.pendingStart_ != ticket) return;
        self.micPermission.set(self.d_.permissions.microphone());
        self.speechPermission.set(self.d_.permissions.speechRecognition());
        self.pruneResolvedPermissionMessages();
        if (*self.micPermission == SpeechAuthorization::denied ||
            *self.speechPermission == SpeechAuthorization::denied) {
            self.pendingStart_ = 0;
            return;
        }
        const auto provider = currentProvider(self.d_.defaults);
        const bool micReady = *self.micPermission == SpeechAuthorization::authorized;
        const bool ready =
            !provider || provider == SpeechSTTProvider::apple
                ? micReady && *self.speechPermission == SpeechAuthorization::authorized
                : micReady;
        if (ready) return self.startListening(language, duration);
        if (check < 20)
            return self.waitForListeningPermissions(language, duration, ticket, check + 1);
        self.pendingStart_ = 0;
    });
}

void SpeechManager::warnProviderFallbackOnce(const std::string& kind, const std::string& provider,
                                             const std::string& fallback) {
    if (!warnedProviderFallbacks_.insert(kind + "-" + provider).second) return;
    addSystemMessage("ℹ️ " + kind + " provider " + provider +
                     " is not wired into live speech yet. Falling back to " + fallback + ".");
}

std::uint64_t SpeechManager::beginListeningRun(const std::string& status) {
    isListening.set(true);
    isProcessingTranscription.set(false);
    transcribedText.set("");
    partialText.set("");
    audioLevel.set(0);
    setStatus(status);
    return ++listeningRun_;
}

// --- the platform recognizer -----------------------------------------------------

void SpeechManager::startPlatformRecognition(const std::string& language, double duration) {
    refreshPermissions();
    if (*micPermission != SpeechAuthorization::authorized) {
        setStatus("❌ Microphone permission needed");
        addSystemMessage("⚠️ Microphone access not granted. " +
                         d_.permissions.microphoneRemedy());
        return;
    }
    if (*speechPermission != SpeechAuthorization::authorized) {
        setStatus("❌ Speech Recognition permission needed");
        addSystemMessage("⚠️ Speech Recognition not granted. " +
                         d_.permissions.speechRecognitionRemedy());
        return;
    }
    const std::uint64_t run = beginListeningRun("🎤 Listening...");
    if (!d_.recognizer || !d_.recognizer->supports(language) ||
        !d_.recognizer->isAvailable(language) || !d_.audioInput) {
        setStatus("❌ Recognizer not available for " + language);
        addSystemMessage("⚠️ Speech recognizer not available for " + language +
                         ". Try a different language.");
        isListening.set(false);
        return;
    }
    auto recognition = std::make_shared<RecognitionRun>();
    recognition->run = run;
    const auto post = poster();
    recognition->task =
        d_.recognizer->start(language, [post, run](const platform::RecognitionEvent& event) {
            post([run, event](SpeechManager& self) { self.handleRecognitionUpdate(run, event); });
        });
    recognition_ = recognition;
    const std::weak_ptr<RecognitionRun> weakRun = recognition;
    recognition->microphone = MicrophoneStream::open(
        *d_.audioInput, d_.loop,
        {[post, run](std::optional<std::string> failure) {
             if (!failure) return;
             post([run, failure](SpeechManager& self) {
                 if (!self.recognition_ || self.recognition_->run != run) return;
                 self.setStatus("❌ Audio engine failed");
                 self.addSystemMessage("❌ Could not start audio engine: " + *failure);
                 self.tearDownRecognition();
             });
         },
         [post, run, weakRun](float peak, std::span<const float> samples) {
             if (const auto live = weakRun.lock(); live && !samples.empty()) {
                 std::lock_guard guard(live->lock);
                 if (live->task && !live->audioEnded)
                     live->task->append(samples, {platform::recognitionSampleRate, 1});
             }
             post([run, peak](SpeechManager& self) {
                 if (self.recognition_ && self.recognition_->run == run && *self.isListening &&
                     !self.recognition_->audioEnded)
                     self.audioLevel.set(peak);
             });
         }});
    // The time limit, bound to this run: a later run is not its business.
    after(duration, [run](SpeechManager& self) {
        if (!*self.isListening || !self.recognition_ || self.recognition_->run != run) return;
        self.setStatus("Processing...");
        self.audioLevel.set(0);
        self.recognition_->endAudio();
        self.after(3.0, [run](SpeechManager& self) {
            if (!*self.isListening || !self.recognition_ || self.recognition_->run != run) return;
            if (self.transcribedText->empty() && !self.partialText->empty())
                return self.finishTranscription(*self.partialText);
            if (self.transcribedText->empty()) {
                self.setStatus("No speech detected.");
                self.tearDownRecognition();
            }
        });
    });
}

void SpeechManager::handleRecognitionUpdate(std::uint64_t run,
                                            const platform::RecognitionEvent& event) {
    if (!recognition_ || recognition_->run != run) return;
    if (event.text) {
        partialText.set(*event.text);
        if (event.isFinal) return finishTranscription(*event.text);
    }
    if (!event.error) return;
    const bool cancelled = event.error->find("canceled") != std::string::npos;
    if (!cancelled && transcribedText->empty() && partialText->empty())
        addSystemMessage("⚠️ Recognition error: " + *event.error);
    if (transcribedText->empty() && !partialText->empty()) return finishTranscription(*partialText);
    tearDownRecognition();
}

void SpeechManager::stopListening() {
    if (!*isListening) return;
    if (listeningRoute_ == SpeechSTTProvider::whisperLocal) return finishWhisperListening();
    if (isCloud(listeningRoute_)) return finishCloudListening();
    isListening.set(false);
    isProcessingTranscription.set(true);
    if (recognition_) recognition_->endAudio();
    audioLevel.set(0);
    setStatus("Processing...");
    const std::uint64_t run = listeningRun_;
    after(2.0, [run](SpeechManager& self) {
        if (!*self.isProcessingTranscription || !self.transcribedText->empty() ||
            self.listeningRun_ != run)
            return;
        if (!self.partialText->empty()) return self.finishTranscription(*self.partialText);
        self.tearDownRecognition();
    });
}

void SpeechManager::tearDownRecognition() {
    if (const auto recognition = std::exchange(recognition_, nullptr)) recognition->cancel();
    isListening.set(false);
    isProcessingTranscription.set(false);
    audioLevel.set(0);
    setIdleStatus();
}

// --- whisper and the cloud -----------------------------------------------------------

void SpeechManager::startWhisperListening(double duration) {
    const std::uint64_t run = beginListeningRun("🎤 Listening (Whisper)...");
    const RouteFailure failed = [](SpeechManager& self, const std::string& message) {
        self.setStatus("❌ Whisper error: " + message);
        self.addSystemMessage("⚠️ Whisper: " + message);
        self.isListening.set(false);
    };
    if (!d_.whisper) return failed(*this, "Local transcription is not available.");
    const std::weak_ptr<SpeechManager*> weak = self_;
    d_.whisper->ensureModelReady([weak, run, failed](auto failure) {
        const auto self = weak.lock();
        if (!self || !*self) return;
        SpeechManager& manager = **self;
        // A run stopped while its model was prepared records nothing.
        if (manager.listeningRun_ != run || !*manager.isListening) return;
        if (failure) return failed(manager, failure->message);
        manager.recordForRun(run, failed);
    });
    finishAfterLimit(run, duration, &SpeechManager::finishWhisperListening);
}

void SpeechManager::recordForRun(std::uint64_t run, RouteFailure failed) {
    d_.whisper->startRecording(
        [weak = std::weak_ptr<SpeechManager*>(self_), run, failed](auto failure) {
            const auto self = weak.lock();
            if (failure && self && *self && (*self)->listeningRun_ == run)
                failed(**self, failure->message);
        });
}

void SpeechManager::finishAfterLimit(std::uint64_t run, double duration,
                                     void (SpeechManager::*finish)()) {
    after(duration, [run, finish](SpeechManager& self) {
        if (self.listeningRun_ == run && *self.isListening) (self.*finish)();
    });
}

void SpeechManager::finishWhisperListening() {
    if (!*isListening) return;
    isListening.set(false);
    isProcessingTranscription.set(true);
    setStatus("Transcribing with Whisper...");
    if (!d_.whisper) return;
    const std::weak_ptr<SpeechManager*> weak = self_;
    d_.whisper->stopAndTranscribe(
        [weak](std::variant<std::string, WhisperManager::Failure> result) {
            const auto self = weak.lock();
            if (!self || !*self) return;
            SpeechManager& manager = **self;
            if (const auto* text = std::get_if<std::string>(&result)) {
                if (!text->empty()) return manager.finishTranscription(*text);
                manager.setStatus("No speech detected.");
                manager.addSystemMessage("No speech detected (Whisper).");
            } else {
                manager.setStatus("❌ Transcription failed");
                manager.addSystemMessage("⚠️ Whisper transcription error: " +
                                         std::get<WhisperManager::Failure>(result).message);
            }
            manager.isProcessingTranscription.set(false);
        });
}

void SpeechManager::startCloudListening(double duration) {
    const std::string name(sttProviderDisplayName(listeningRoute_));
    const std::uint64_t run = beginListeningRun("🎤 Listening (" + name + ")...");
    const RouteFailure failed = [](SpeechManager& self, const std::string& message) {
        self.setStatus("❌ Listen error: " + message);
        self.addSystemMessage("⚠️ " + message);
        self.isListening.set(false);
    };
    if (!d_.whisper) return failed(*this, "Recording is not available.");
    recordForRun(run, failed);
    finishAfterLimit(run, duration, &SpeechManager::finishCloudListening);
}

void SpeechManager::finishCloudListening() {
    if (!*isListening) return;
    isListening.set(false);
    isProcessingTranscription.set(true);
    const auto provider = listeningRoute_.value_or(SpeechSTTProvider::apple);
    const std::string name(sttProviderDisplayName(provider));
    setStatus("Transcribing with " + name + "...");
    const auto failed = [name](SpeechManager& self, const std::string& message) {
        self.setStatus("❌ Transcription failed");
        self.addSystemMessage("⚠️ " + name + ": " + message);
        self.isProcessingTranscription.set(false);
    };
    auto recorded = d_.whisper ? d_.whisper->stopRecording()
                               : std::variant<std::vector<float>, WhisperManager::Failure>(
                                     WhisperManager::Failure{"Recording is not available."});
    if (const auto* failure = std::get_if<WhisperManager::Failure>(&recorded))
        return failed(*this, failure->message);
    if (!d_.cloudSpeech) return failed(*this, "This provider is not available for that action.");
    d_.loop.async([post = poster(), services = d_.cloudSpeech, provider, failed, name,
                   samples = std::move(std::get<std::vector<float>>(recorded))] {
        std::variant<std::string, std::string> outcome;  // transcript, or failure
        try {
            outcome.emplace<0>(transcribeCloudSpeech(*services, samples, provider));
        } catch (const std::exception& error) {
            outcome.emplace<1>(error.what());
        }
        post([outcome, failed, name](SpeechManager& self) {
            if (outcome.index() == 1) return failed(self, std::get<1>(outcome));
            const auto& text = std::get<0>(outcome);
            if (!text.empty()) return self.finishTranscription(text);
            self.setStatus("No speech detected.");
            self.addSystemMessage("No speech detected (" + name + ").");
            self.isProcessingTranscription.set(false);
        });
    });
}

void SpeechManager::finishTranscription(const std::string& text) {
    const std::string corrected = applySpeechCorrections(text);
    transcribedText.set(corrected);
    isProcessingTranscription.set(false);
    setStatus("Ready");
    if (!corrected.empty())
        appendMessage(
            {platform::Uuid::random(), SpeechMessage::Role::human, corrected, d_.loop.now()});
    deliverDictation(corrected);
}

// --- the microphone test ---------------------------------------------------------------

void SpeechManager::startMicrophoneTest() {
    if (*microphoneTestActive) return;
    refreshPermissions();
    if (*isListening) {
        addSystemMessage("ℹ️ Stop dictation before starting the microphone test.");
        microphoneTestResult.set("Stop dictation before starting the microphone test.");
        return;
    }
    if (*micPermission != SpeechAuthorization::authorized) {
        setStatus("❌ Microphone permission needed");
        const std::string refusal =
            "Microphone access not granted. " + d_.permissions.microphoneRemedy();
        addSystemMessage("⚠️ " + refusal);
        microphoneTestResult.set(refusal);
        return;
    }
    if (*isSpeaking) stopSpeaking();
    const auto failed = [](SpeechManager& self, const std::string& message) {
        self.setStatus("❌ Microphone test failed");
        self.addSystemMessage("⚠️ Could not start microphone test: " + message);
        self.microphoneTestResult.set("Could not start microphone test: " + message);
        self.microphoneTestActive.set(false);
        self.microphoneTestLevel.set(0);
        self.microphoneTest_.reset();
    };
    if (!d_.audioInput) return failed(*this, "No microphone is available.");
    const auto post = poster();
    auto stream = MicrophoneStream::open(*d_.audioInput, d_.loop,
                                         {[post, failed](std::optional<std::string> failure) {
                                              if (failure)
                                                  post([failure, failed](SpeechManager& self) {
                                                      if (self.microphoneTest_)
                                                          failed(self, *failure);
                                                  });
                                          },
                                          [post](float peak, std::span<const float>) {
                                              post([peak](SpeechManager& self) {
                                                  if (!*self.microphoneTestActive) return;
                                                  self.microphoneTestLevel.set(peak);
                                                  self.microphoneTestPeak_ =
                                                      std::max(self.microphoneTestPeak_, peak);
                                              });
                                          }});
    microphoneTest_ = std::move(stream);
    microphoneTestPeak_ = 0;
    microphoneTestResult.set({});
    microphoneTestActive.set(true);
    microphoneTestLevel.set(0);
    setStatus("🎙️ Testing microphone...");
}

void SpeechManager::stopMicrophoneTest() {
    if (const auto test = std::exchange(microphoneTest_, nullptr)) {
        test->stop();
        microphoneTestResult.set(microphoneTestPeak_ > heardSoundPeak ? soundHeard : noSoundHeard);
    }
    microphoneTestActive.set(false);
    microphoneTestLevel.set(0);
    if (!*isListening) setIdleStatus();
}

}  // namespace qivra::editor
