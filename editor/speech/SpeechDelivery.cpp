// Dictation delivery: the final text typed or pasted into the application
// that was in front, staged on the clipboard, or sent to the coach.
#include "editor/speech/SpeechManager.h"
#include "platform/text/Graphemes.h"
#include "platform/text/Trim.h"

namespace qivra::editor {

namespace keys = speech_settings;

namespace {

constexpr std::uint16_t keyV = 9;
constexpr std::uint64_t commandFlag = 0x100000;

}  // namespace

void SpeechManager::deliverDictation(const std::string& text) {
    if (*interactionMode_ == SpeechInteractionMode::coach) {
        pasteAfterTranscription_ = false;
        tearDownRecognition();
        sendCoachPrompt(text, false);
        return;
    }
    // Any final text disarms delivery: an empty one must not leave the next
    // dictation, from wherever it comes, landing in the remembered application.
    if (std::exchange(pasteAfterTranscription_, false) && !text.empty()) {
        if (const auto target = resolveDictationTarget()) {
            insertDictatedText(text, *target);
        } else {
            stageDictatedTextOnClipboard(text, "your target app");
            addSystemMessage(
                "ℹ️ Dictation text was copied to the clipboard because Qivra could not "
                "determine "
                "which app should receive it.");
        }
    }
    tearDownRecognition();
    if (*isInTalkMode) resumeVoiceWakeAfterTalk();
}

bool SpeechManager::isOwnApplication(const std::optional<platform::RunningApplication>& app) const {
    const auto own = d_.workspace ? d_.workspace->ownBundleIdentifier() : std::nullopt;
    return (app ? app->bundleIdentifier : std::nullopt) == own;
}

std::optional<platform::RunningApplication> SpeechManager::resolveDictationTarget() const {
    if (!d_.workspace) return std::nullopt;
    if (previousApp_ && !isOwnApplication(previousApp_)) return previousApp_;
    const auto front = d_.workspace->frontmostApplication();
    if (front && !isOwnApplication(front)) return front;
    return std::nullopt;
}

void SpeechManager::insertDictatedText(const std::string& text,
                                       const platform::RunningApplication& target) {
    if (keys::storedText(d_.defaults, keys::inputMethod) == "paste")
        return pasteDictatedText(text, target);
    d_.workspace->activate(target.pid);
    after(0.3, [text](SpeechManager& self) { self.typeText(text); });
}

void SpeechManager::typeText(const std::string& text) {
    if (!d_.keySynth) return;
    // On a worker: the X11 taps answer grabbed keys on the main thread, and
    // typing paces itself 3 ms per character.
    d_.loop.async([&synth = *d_.keySynth, &sleeper = static_cast<platform::Sleeper&>(d_.loop),
                   text] {
        if (!synth.canCreateSource(platform::KeySourceState::hidSystem)) return;
        const auto bounds = platform::graphemeBoundaries(text);
        for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
            platform::SynthesizedKeyEvent event{platform::KeySourceState::hidSystem, 0, true, 0,
                                                text.substr(bounds[i], bounds[i + 1] - bounds[i])};
            if (synth.post(event)) {
                event.keyDown = false;
                synth.post(event);
            }
            if (i + 2 < bounds.size() && !sleeper.sleepFor(platform::seconds(0.003))) return;
        }
    });
}

void SpeechManager::takeClipboardSnapshotAndWrite(const std::string& text) {
    if (!d_.clipboard) return;
    stagedClipboardSnapshot_ = captureClipboardSnapshot(*d_.clipboard);
    d_.clipboard->setText(text);
}

void SpeechManager::pasteDictatedText(const std::string& text,
                                      const platform::RunningApplication& target) {
    takeClipboardSnapshotAndWrite(text);
    const std::int32_t pid = target.pid;
    d_.workspace->activate(pid);
    after(0.4, [](SpeechManager& self) { self.postCommandV(); });
    const std::string name = target.localizedName.value_or("the previous app");
    after(0.75, [text, name, pid](SpeechManager& self) {
        if (!self.d_.presentClipboardStaging) return;
        const std::weak_ptr<SpeechManager*> weak = self.self_;
        self.d_.presentClipboardStaging(
            {text, name, self.stagedClipboardSnapshot_.has_value(),
             [weak, pid] {
                 const auto alive = weak.lock();
                 if (!alive || !*alive) return;
                 (*alive)->d_.workspace->activate(pid);
                 (*alive)->after(0.4, [](SpeechManager& self) { self.postCommandV(); });
             },
             [weak] {
                 if (const auto alive = weak.lock(); alive && *alive)
                     (*alive)->restoreStagedClipboard();
             }});
    });
}

void SpeechManager::postCommandV() {
    if (!d_.keySynth) return;
    platform::SynthesizedKeyEvent event{
        platform::KeySourceState::hidSystem, keyV, true, commandFlag, {}};
    if (!d_.keySynth->post(event)) return;
    event.keyDown = false;
    d_.keySynth->post(event);
}

void SpeechManager::stageDictatedTextOnClipboard(const std::string& text,
                                                 const std::string& targetName) {
    takeClipboardSnapshotAndWrite(text);
    if (!d_.presentClipboardStaging) return;
    const std::weak_ptr<SpeechManager*> weak = self_;
    d_.presentClipboardStaging({text, targetName, stagedClipboardSnapshot_.has_value(), {}, [weak] {
                                    if (const auto alive = weak.lock(); alive && *alive)
                                        (*alive)->restoreStagedClipboard();
                                }});
}

void SpeechManager::restoreStagedClipboard() {
    if (stagedClipboardSnapshot_ && d_.clipboard)
        d_.clipboard->restore(stagedClipboardSnapshot_->items);
    stagedClipboardSnapshot_.reset();
}

// --- the coach ---------------------------------------------------------------------------

void SpeechManager::sendTypedCoachPrompt(const std::string& text) {
    if (platform::trimmedWhitespace(text).empty()) return;
    sendCoachPrompt(text, true);
}

void SpeechManager::sendCoachPrompt(const std::string& text, bool typed) {
    const std::string question = platform::trimmedWhitespace(text);
    if (question.empty()) return;
    // A typed question replaces the one before: its answer is dropped.
    const std::uint64_t request = typed ? ++typedCoachRequest_ : 0;
    if (typed)
        appendMessage(
            {platform::Uuid::random(), SpeechMessage::Role::human, question, d_.loop.now()});
    setStatus("Coach is thinking...");
    if (*isInTalkMode && *speakCoachReplies_) resumeWakeAfterCoachReply_ = true;
    if (!d_.askCoach) return handleCoachAnswer({std::nullopt, "The coach is not available."});
    const std::weak_ptr<SpeechManager*> weak = self_;
    d_.askCoach(question, [weak, request](CoachAnswer answer) {
        const auto self = weak.lock();
        if (!self || !*self || (request && request != (*self)->typedCoachRequest_)) return;
        (*self)->handleCoachAnswer(std::move(answer));
    });
}

void SpeechManager::handleCoachAnswer(CoachAnswer answer) {
    const auto endTalkTurn = [this] {
        if (!*isInTalkMode) return;
        resumeWakeAfterCoachReply_ = false;
        resumeVoiceWakeAfterTalk();
    };
    if (answer.reply) {
        const std::string content = platform::trimmedWhitespace(*answer.reply);
        if (content.empty()) {
            endTalkTurn();
            setIdleStatus();
        } else if (*speakCoachReplies_) {
            // The end of the speech resumes Voice Wake (see speak).
            speak(content, preferredVoiceName(), preferredSpeechRate(), true);
        } else {
            appendMessage(
                {platform::Uuid::random(), SpeechMessage::Role::ai, content, d_.loop.now()});
            setIdleStatus();
            if (*isInTalkMode) resumeVoiceWakeAfterTalk();
        }
        return;
    }
    endTalkTurn();
    const std::string error = answer.error.value_or("");
    if (error == "NO_API_KEY") {
        setStatus("Coach needs an API key");
        addSystemMessage(
            "⚠️ AI Coach needs an API key in Preferences → AI Coach, unless you are using "
            "local-only coach actions.");
    } else if (!error.empty()) {
        setStatus("Coach unavailable");
        addSystemMessage("⚠️ Coach error: " + error);
    } else {
        setIdleStatus();
        addSystemMessage("⚠️ Coach did not return a reply.");
    }
}

}  // namespace qivra::editor
