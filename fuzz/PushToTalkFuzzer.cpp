// Random key event sequences through push-to-talk's detection (a key
// preset or the double tap of Control, with hotkey recording switching on
// and off): a key-down it swallows as a fresh press must have its key-up
// swallowed too, or the application in front would see a lone key-up. The
// rest of the input becomes a speech command's user info for the speech
// manager on simulated seams. Nothing may crash.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/speech/PushToTalkDetector.h"
#include "editor/speech/SpeechManager.h"
#include "editor/speech/SpeechTypes.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimAudio.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimFileManager.h"
#include "platform/sim/SimKeySynth.h"
#include "platform/sim/SimSettingsOpener.h"
#include "platform/sim/SimSpeechPermissionProbe.h"
#include "platform/sim/SimSpeechSynthesizer.h"
#include "platform/sim/SimSpeechTools.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualTimeLoop.h"

namespace {

using namespace qivra;
using Type = platform::KeyEvent::Type;

struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t next() {
        if (!size) return 0;
        --size;
        return *data++;
    }
};

void detect(Bytes& in) {
    const auto& presets = editor::HotkeyPreset::presets();
    const editor::HotkeyPreset& preset = presets[in.next() % presets.size()];
    editor::PushToTalkTapState state;
    state.keyCode = preset.keyCode;
    state.requiredModifiers = preset.modifiers;
    state.doubleControl = preset.id == "ctrl-ctrl";
    state.onPress = [] {};
    state.onRelease = [] {};
    bool awaitingUp = false;
    double now = 1000;
    const std::int64_t keys[] = {preset.keyCode, 59, 49, 96, 0, 37};
    for (int count = in.next(); count-- > 0 && in.size >= 3;) {
        const std::uint8_t kind = in.next(), modifiers = in.next(), timing = in.next();
        const bool recording = timing & 0x80;
        now += (timing & 0x7f) * 0.01;
        const platform::KeyEvent event{Type(kind % 3), keys[(kind >> 2) % 6],
                                       std::uint64_t(modifiers & 0x1f) << 16, 0, bool(kind & 0x80)};
        const bool wasPressed = state.pressed;
        const bool swallowed = editor::handlePushToTalkEvent(state, event, now, recording);
        if (recording) awaitingUp = false;
        if (state.doubleControl) continue;
        if (awaitingUp && event.type == Type::keyUp && event.keyCode == preset.keyCode &&
            !swallowed)
            std::abort();
        if (event.type == Type::keyUp && event.keyCode == preset.keyCode) awaitingUp = false;
        if (swallowed && event.type == Type::keyDown && !wasPressed && state.pressed)
            awaitingUp = true;
    }
}

void pluginAction(Bytes& in) {
    static const char* const actions[] = {"speak",         "speakClipboard", "cancelSpeech",
                                          "setVoice",      "setRate",        "startListening",
                                          "stopListening", "toggleListen",   "startVoiceWake",
                                          "stopVoiceWake", "toggleWake",     "",
                                          "SPEAK",         "unknown"};
    static const char* const keys[] = {"action", "text", "voice", "rate", "duration", "other"};
    platform::UserInfo info;
    const std::string action = actions[in.next() % std::size(actions)];
    for (int count = in.next() % 6; count-- > 0;) {
        const std::string key = keys[in.next() % std::size(keys)];
        const std::uint8_t kind = in.next();
        double number;
        std::int64_t integer = 0;
        for (int i = 0; i < 8; ++i)
            integer = (integer << 8) | in.next();
        std::memcpy(&number, &integer, sizeof number);
        switch (kind % 4) {
            case 0: {
                const std::size_t length = std::min<std::size_t>(in.next(), in.size);
                info[key] = std::string(reinterpret_cast<const char*>(in.data), length);
                in.data += length;
                in.size -= length;
                break;
            }
            case 1:
                info[key] = bool(kind & 0x10);
                break;
            case 2:
                info[key] = integer;
                break;
            default:
                info[key] = number;
                break;
        }
    }
    platform::VirtualTimeLoop loop;
    platform::InMemoryUserDefaults defaults;
    platform::SimSpeechSynthesizer synthesizer;
    platform::SimAudioOutput output(loop);
    platform::SimSpeechPermissionProbe permissions;
    platform::SimAccessibility accessibility;
    platform::SimFileManager files;
    platform::SimClipboard clipboard(loop);
    platform::SimSettingsOpener settings;
    editor::PermissionHelper helper(
        {files, clipboard, settings, "/usr/bin/qivra-pro", "Qivra Pro"});
    platform::SimSpeechRecognizer recognizer;
    platform::SimAudioInput microphone;
    platform::SimWorkspace workspace;
    editor::SpeechManager::Dependencies dependencies{
        defaults,      loop,   synthesizer, output,  permissions,
        accessibility, helper, nullptr,     nullptr, nullptr};
    dependencies.recognizer = &recognizer;
    dependencies.audioInput = &microphone;
    dependencies.clipboard = &clipboard;
    dependencies.workspace = &workspace;
    {
        editor::SpeechManager manager(std::move(dependencies));
        manager.handlePluginAction(action, info);
        loop.advanceBy(platform::seconds(200));
    }
    loop.runUntilIdle();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in{data, size};
    detect(in);
    pluginAction(in);
    return 0;
}
