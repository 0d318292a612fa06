#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "models/commands/ActionPlugin.h"
#include "platform/script/ScriptHost.h"
#include "platform/sound/SoundPlayer.h"

namespace qivra::plugins {

// "SoundShortcut": plays a named sound (the product's own, then the desktop
// sound theme's) or a sound file without waiting for its end, and raises,
// lowers, mutes or maximises the output volume through the script host's
// volume scripts. Any thread.
class SoundPlugin final : public ActionPlugin {
public:
    static constexpr const char* className = "SoundShortcut";

    SoundPlugin(platform::SoundPlayer& sounds, platform::ScriptHost& scripts,
                std::filesystem::path home)
        : sounds_(sounds), scripts_(scripts), home_(std::move(home)) {}

    std::string_view pluginClass() const override { return className; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }

    // 1 play, 10 up, 11 down, 12 mute, 14 full; any other code names no command.
    static std::int64_t resolvedActionType(const AnyCodableMap& data);
    static std::string subAction(std::int64_t code);
    static std::string soundName(const AnyCodableMap& data);
    // As stored, "~" not expanded.
    static std::string soundPath(const AnyCodableMap& data);

private:
    PluginResult play(const AnyCodableMap& data) const;
    PluginResult changeVolume(const char* script, const char* done) const;
    std::string expandedSoundPath(const AnyCodableMap& data) const;

    platform::SoundPlayer& sounds_;
    platform::ScriptHost& scripts_;
    std::filesystem::path home_;
};

}  // namespace qivra::plugins
