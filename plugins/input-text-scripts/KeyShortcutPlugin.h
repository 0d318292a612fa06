#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "models/commands/ActionPlugin.h"
#include "models/commands/TypingTargetContext.h"
#include "models/keys/KeyCodeMap.h"
#include "platform/keyboard/KeySynth.h"
#include "platform/time/Sleeper.h"
#include "platform/workspace/Workspace.h"

namespace qivra::plugins {

// "KeyShortcut": sends one key combination to the frontmost application:
// a full press, a key down only (the keys stay held) or a key up only. It
// may also hold or release modifier keys alone. Keeps no state.
class KeyShortcutPlugin final : public ActionPlugin {
public:
    static constexpr std::int64_t actionTypeKey = 1;     // down, then up
    static constexpr std::int64_t actionPressKey = 2;    // down only (hold)
    static constexpr std::int64_t actionReleaseKey = 3;  // up only

    // The command's data keys, as the editor stores them.
    struct Keys {
        static constexpr const char* actionType = "actionType";
        static constexpr const char* keycode = "keycode";
        static constexpr const char* modifiers = "modifiers";
        static constexpr const char* hasKey = "hasKey";
        static constexpr const char* command = "command";
        static constexpr const char* shift = "shift";
        static constexpr const char* option = "option";
        static constexpr const char* control = "control";
        static constexpr const char* capsLock = "capsLock";
        static constexpr const char* function = "function";
    };

    // Caps Lock, Shift, Control, Option, Command and Function.
    static constexpr std::uint64_t modifierMask = 0x9F0000;
    static constexpr std::uint64_t functionFlag = 0x800000;

    // What a command asks for, read leniently from old and new data.
    struct Resolved {
        std::int64_t actionType = actionTypeKey;
        std::optional<std::int64_t> keycode;  // absent: modifier keys only
        std::uint64_t modifiers = 0;          // always within modifierMask

        bool hasKey() const { return keycode.has_value(); }
        bool hasModifiers() const { return (modifiers & modifierMask) != 0; }
        bool isEmpty() const { return !hasKey() && !hasModifiers(); }
        // "Ctrl+Shift+K", "Ctrl (modifiers only)" or "(nothing)".
        std::string displayString(const KeyCodeMap& keys) const;

        bool operator==(const Resolved&) const = default;
    };

    struct KeyEventError {
        std::string message;
    };

    // `keys` names the keys in its messages.
    KeyShortcutPlugin(platform::KeySynth& synth, platform::Sleeper& sleeper,
                      platform::Workspace& workspace, const TypingTargetContext& typingTarget,
                      KeyCodeMap keys);

    static constexpr const char* className = "KeyShortcut";
    std::string_view pluginClass() const override { return className; }
    bool postsInput() const override { return true; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    // Keys go through the key synthesizer, which has a permission of its own.
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }

    static Resolved resolve(const AnyCodableMap& data);

private:
    // Paces one command's events: the pause comes between two events and
    // never after the last, so a run hands the keyboard on as soon as its
    // keys are out.
    class EventPacer {
    public:
        explicit EventPacer(platform::Sleeper& sleeper) : sleeper_(sleeper) {}
        void beforeEvent();
        void pause(double seconds) { sleeper_.sleepFor(platform::seconds(seconds)); }

    private:
        platform::Sleeper& sleeper_;
        bool first_ = true;
    };

    // Modifier downs (Command, Shift, Caps Lock, Option, Control), then the
    // key. When an event cannot be made, the keys already down are let go
    // again before the error is returned, so nothing stays stuck.
    std::optional<KeyEventError> postKeyDown(std::optional<std::int64_t> keycode,
                                             std::uint64_t modifiers,
                                             platform::KeySourceState source, EventPacer& pacer);
    // The key up, then the modifier ups in reverse order. An up that cannot
    // be made does not stop the others; the first error is returned.
    std::optional<KeyEventError> postKeyUp(std::optional<std::int64_t> keycode,
                                           std::uint64_t modifiers, platform::KeySourceState source,
                                           EventPacer& pacer);
    // Posts one key event after the pacer's pause, or says why not.
    platform::PostResult postKey(std::int64_t keycode, bool down, std::uint64_t flags,
                                 platform::KeySourceState source, EventPacer& pacer);

    platform::KeySynth& synth_;
    platform::Sleeper& sleeper_;
    platform::Workspace& workspace_;
    const TypingTargetContext& typingTarget_;
    const KeyCodeMap keys_;
};

}  // namespace qivra::plugins
