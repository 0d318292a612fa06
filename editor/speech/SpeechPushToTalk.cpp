// Push-to-talk: a second keyboard tap that toggles dictation on the
// preset's stroke (or a double tap of Control), and hold-to-talk.
#include "editor/speech/SpeechManager.h"

namespace qivra::editor {

namespace keys = speech_settings;

namespace {

constexpr const char* cannotWatchKeyboard = "❌ Push-to-talk cannot watch the keyboard";

// Why the tap cannot watch the keyboard, in its own words (no X display, a
// Wayland session without X11 access…): no accessibility permission is involved.
std::string tapUnavailableReason(const platform::EventTap* tap) {
    const std::string reason = tap ? tap->status().message : std::string();
    return reason.empty() ? std::string(
                                "Push-to-talk needs an X11 desktop session (an X "
                                "display) to watch the keyboard.")
                          : reason;
}

}  // namespace

void SpeechManager::startPushToTalk() {
    if (pushToTalkState_) return;
    platform::EventTap* tap = d_.pushToTalkTap;
    if (!tap || !tap->isTrusted()) {
        addSystemMessage("⚠️ Push-to-talk cannot watch the keyboard. " +
                         tapUnavailableReason(tap));
        setStatus(cannotWatchKeyboard);
        return;
    }
    const HotkeyPreset& preset = selectedHotkey();
    auto state = std::make_shared<PushToTalkTapState>();
    state->keyCode = preset.keyCode;
    state->requiredModifiers = preset.modifiers & PushToTalkTapState::comparedFlags;
    state->doubleControl = preset.id == "ctrl-ctrl";
    state->onPress = [post = poster()] {
        post([](SpeechManager& self) { self.togglePushToTalkDictation(); });
    };
    // A double tap claims the Control key itself, else the preset's stroke.
    tap->setInterceptedKeys({{state->keyCode, state->requiredModifiers}});
    const platform::Clock& clock = d_.loop;
    const HotkeyRecordingState* recording = d_.hotkeyRecording;
    const bool started = tap->start(
        [state, &clock, recording](const platform::KeyEvent& event) {
            return handlePushToTalkEvent(*state, event,
                                         platform::toSeconds(clock.now().time_since_epoch()),
                                         recording && recording->isRecording());
        },
        {},
        [post = poster()] {
            post([](SpeechManager& self) {
                if (self.pushToTalkState_) self.d_.pushToTalkTap->reenableTap();
            });
        });
    if (!started) {
        addSystemMessage("⚠️ Push-to-talk cannot watch the keyboard. " +
                         tapUnavailableReason(tap));
        setStatus(cannotWatchKeyboard);
        return;
    }
    pushToTalkState_ = std::move(state);
    pushToTalkActive.set(true);
    persistHotkeyState(true);
    addSystemMessage("🎙️ Hotkey active: tap " + preset.label +
                     " to start/stop listening. Works in any app.");
    setStatus("Tap " + preset.label + " to talk");
}

void SpeechManager::stopPushToTalk() {
    if (*isListening) stopListening();
    if (std::exchange(pushToTalkState_, nullptr)) d_.pushToTalkTap->stop();
    pushToTalkActive.set(false);
    persistHotkeyState(false);
    setStatus("Ready");
}

void SpeechManager::togglePushToTalkDictation() {
    if (*isListening) return stopListening();
    if (*isProcessingTranscription) {
        setStatus("Processing previous dictation...");
        return;
    }
    if (*isSpeaking) return;
    // From our own window, the application before it stays the target.
    const auto front = d_.workspace ? d_.workspace->frontmostApplication() : std::nullopt;
    if (!isOwnApplication(front)) previousApp_ = front;
    pasteAfterTranscription_ = true;
    startListening("en-US", 120);
}

void SpeechManager::beginHoldToTalk() {
    holdToTalkPressed_ = true;
    startListening("en-US", 120);
}

void SpeechManager::endHoldToTalk() {
    holdToTalkPressed_ = false;
    if (*isListening) return stopListening();
    cancelPendingListeningStart();
}

void SpeechManager::restoreHotkeyIfNeeded() {
    setSelectedHotkeyID(
        keys::storedText(d_.defaults, keys::hotkeyID).value_or(HotkeyPreset::defaultPreset().id));
    if (d_.defaults.boolValue(keys::hotkeyEnabled)) startPushToTalk();
}

void SpeechManager::retryHotkeyAfterPermissionChange() {
    if (pushToTalkState_) return;
    if (d_.defaults.boolValue(keys::hotkeyEnabled) && d_.pushToTalkTap &&
        d_.pushToTalkTap->isTrusted())
        startPushToTalk();
}

}  // namespace qivra::editor
