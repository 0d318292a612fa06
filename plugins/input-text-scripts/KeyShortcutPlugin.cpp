#include "plugins/input-text-scripts/KeyShortcutPlugin.h"

#include <array>

#include "plugins/input-text-scripts/CommandParameters.h"
#include "plugins/input-text-scripts/TypingTarget.h"

namespace qivra::plugins {

namespace {

constexpr double eventPause = 0.005;      // seconds between two posted events
constexpr double downUpPause = 0.02;      // seconds between down and up
constexpr std::int64_t maxKeyCode = 127;  // highest key code a command may hold

struct ModifierKey {
    std::uint64_t bit;
    std::int64_t keycode;
};

// The order in which modifier keys go down; they come up in reverse.
constexpr std::array<ModifierKey, 5> modifierKeys{{
    {0x100000, 55},  // Command
    {0x20000, 56},   // Shift
    {0x10000, 57},   // Caps Lock
    {0x80000, 58},   // Option
    {0x40000, 59},   // Control
}};

// The flags of the main key: every held modifier's flag and Function.
std::uint64_t keyFlags(std::uint64_t modifiers) {
    std::uint64_t flags = modifiers & KeyShortcutPlugin::functionFlag;
    for (const auto& key : modifierKeys)
        if (modifiers & key.bit) flags |= key.bit;
    return flags;
}

KeyShortcutPlugin::KeyEventError eventError(bool down, std::int64_t keycode,
                                            const platform::PostResult& result) {
    return {result.explaining(std::string(down ? "Failed to create key down event for keycode "
                                               : "Failed to create key up event for keycode ") +
                              std::to_string(keycode))};
}

}  // namespace

KeyShortcutPlugin::KeyShortcutPlugin(platform::KeySynth& synth, platform::Sleeper& sleeper,
                                     platform::Workspace& workspace,
                                     const TypingTargetContext& typingTarget, KeyCodeMap keys)
    : synth_(synth),
      sleeper_(sleeper),
      workspace_(workspace),
      typingTarget_(typingTarget),
      keys_(std::move(keys)) {}

KeyShortcutPlugin::Resolved KeyShortcutPlugin::resolve(const AnyCodableMap& data) {
    Resolved resolved;
    const auto action = firstInteger(data, {"actionType", "Action"});
    if (action && *action != 0) {
        resolved.actionType = *action;
    } else {
        const bool down = firstFlag(data, {"keyDown"}).value_or(true);
        const bool up = firstFlag(data, {"keyUp"}).value_or(true);
        resolved.actionType = down && !up   ? actionPressKey
                              : up && !down ? actionReleaseKey
                                            : actionTypeKey;
    }

    // Stored combinations may carry their modifier bits above the key code.
    const std::int64_t raw = firstInteger(data, {"keycode", "Keycode"}).value_or(0);
    const std::int64_t key = raw < 256 ? raw : (raw & 0xFF);
    std::uint64_t modifiers = raw >= 256 ? static_cast<std::uint64_t>(raw) : 0;
    if (auto stored = firstInteger(data, {Keys::modifiers}); stored && *stored > 0)
        modifiers |= static_cast<std::uint64_t>(*stored);
    static constexpr std::array<std::pair<const char*, std::uint64_t>, 6> flagKeys{{
        {Keys::command, 0x100000},
        {Keys::shift, 0x20000},
        {Keys::option, 0x80000},
        {Keys::control, 0x40000},
        {Keys::capsLock, 0x10000},
        {Keys::function, functionFlag},
    }};
    for (const auto& [name, bit] : flagKeys)
        if (firstFlag(data, {name}).value_or(false)) modifiers |= bit;
    resolved.modifiers = modifiers & modifierMask;

    bool present = false;
    if (auto hasKey = firstFlag(data, {Keys::hasKey})) {
        present = *hasKey;
    } else if (parameter(data, "keycode") || parameter(data, "Keycode")) {
        // A stored key code 0 beside modifiers means modifiers only.
        present = key != 0 || firstInteger(data, {"asciiCode", "AsciiCode"}).value_or(0) != 0 ||
                  resolved.modifiers == 0;
    }
    if (present) resolved.keycode = key;
    return resolved;
}

std::string KeyShortcutPlugin::Resolved::displayString(const KeyCodeMap& keys) const {
    if (keycode) return keys.displayString(*keycode, modifiers);
    const std::string names =
        KeyCodeMap::modifierNames(KeyCodeMap::relevantModifierFlags(modifiers));
    return names.empty() ? "(nothing)" : names + " (modifiers only)";
}

std::optional<std::string> KeyShortcutPlugin::validate(const AnyCodableMap& data) const {
    const Resolved resolved = resolve(data);
    if (resolved.actionType < actionTypeKey || resolved.actionType > actionReleaseKey)
        return "Unknown key command " + std::to_string(resolved.actionType) +
               ". Choose Type, Press or Release.";
    if (!resolved.keycode) {
        if (!resolved.hasModifiers())
            return "Click Record, then press the key or key combination this command should "
                   "simulate. You can also tick modifier keys alone (for example Ctrl) to hold "
                   "just "
                   "those.";
        return std::nullopt;
    }
    if (*resolved.keycode < 0 || *resolved.keycode > maxKeyCode)
        return "Invalid key code " + std::to_string(*resolved.keycode) +
               ". Click Record and press the key again.";
    return std::nullopt;
}

PluginResult KeyShortcutPlugin::execute(const AnyCodableMap& data, std::stop_token) {
    if (auto message = validate(data)) return PluginResult::failure(*message);
    const Resolved resolved = resolve(data);
    if (resolved.hasKey() && !activateTypingTarget(workspace_, typingTarget_, sleeper_))
        return PluginResult::failure("No target app to send " + resolved.displayString(keys_) +
                                     " to. Click into the app that should receive the key, then "
                                     "click Test again.");
    const auto source = platform::KeySourceState::hidSystem;
    if (!synth_.canCreateSource(source))
        return PluginResult::failure("Could not create a keyboard event source.");

    std::optional<KeyEventError> error;
    EventPacer pacer(sleeper_);
    switch (resolved.actionType) {
        case actionTypeKey:
            error = postKeyDown(resolved.keycode, resolved.modifiers, source, pacer);
            if (error) break;
            pacer.pause(downUpPause);
            error = postKeyUp(resolved.keycode, resolved.modifiers, source, pacer);
            break;
        case actionPressKey:
            error = postKeyDown(resolved.keycode, resolved.modifiers, source, pacer);
            if (!error)
                return PluginResult::successWithOutput(
                    "Holding " + resolved.displayString(keys_) +
                    " down. Add a Release Key command with the same key to let go.");
            break;
        case actionReleaseKey:
            error = postKeyUp(resolved.keycode, resolved.modifiers, source, pacer);
            break;
        default:
            return PluginResult::failure("Unknown key command " +
                                         std::to_string(resolved.actionType));
    }
    if (error) return PluginResult::failure(error->message);
    return PluginResult::success();
}

void KeyShortcutPlugin::EventPacer::beforeEvent() {
    if (!first_) sleeper_.sleepFor(platform::seconds(eventPause));
    first_ = false;
}

platform::PostResult KeyShortcutPlugin::postKey(std::int64_t keycode, bool down,
                                                std::uint64_t flags,
                                                platform::KeySourceState source,
                                                EventPacer& pacer) {
    if (keycode < 0 || keycode > 0xFFFF)
        return platform::PostResult::failed("No key has key code " + std::to_string(keycode) + ".");
    pacer.beforeEvent();
    return synth_.post({source, static_cast<std::uint16_t>(keycode), down, flags, {}});
}

std::optional<KeyShortcutPlugin::KeyEventError> KeyShortcutPlugin::postKeyDown(
    std::optional<std::int64_t> keycode, std::uint64_t modifiers, platform::KeySourceState source,
    EventPacer& pacer) {
    std::uint64_t flags = modifiers & functionFlag;
    std::uint64_t pressed = flags;  // what a clean-up must let go
    for (const auto& key : modifierKeys) {
        if (!(modifiers & key.bit)) continue;
        flags |= key.bit;
        if (auto posted = postKey(key.keycode, true, flags, source, pacer); !posted) {
            postKeyUp(std::nullopt, pressed, source, pacer);
            return eventError(true, key.keycode, posted);
        }
        pressed |= key.bit;
    }
    if (!keycode) return std::nullopt;
    if (auto posted = postKey(*keycode, true, keyFlags(modifiers), source, pacer); !posted) {
        postKeyUp(std::nullopt, pressed, source, pacer);
        return eventError(true, *keycode, posted);
    }
    return std::nullopt;
}

std::optional<KeyShortcutPlugin::KeyEventError> KeyShortcutPlugin::postKeyUp(
    std::optional<std::int64_t> keycode, std::uint64_t modifiers, platform::KeySourceState source,
    EventPacer& pacer) {
    std::optional<KeyEventError> firstError;
    std::uint64_t flags = keyFlags(modifiers);
    if (keycode)
        if (auto posted = postKey(*keycode, false, flags, source, pacer); !posted)
            firstError = eventError(false, *keycode, posted);
    for (auto key = modifierKeys.rbegin(); key != modifierKeys.rend(); ++key) {
        if (!(modifiers & key->bit)) continue;
        flags &= ~key->bit;
        if (auto posted = postKey(key->keycode, false, flags, source, pacer);
            !posted && !firstError)
            firstError = eventError(false, key->keycode, posted);
    }
    return firstError;
}

}  // namespace qivra::plugins
