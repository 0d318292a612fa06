#include "plugins/files-system/sound/SoundPlugin.h"

#include <array>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/paths/Tilde.h"
#include "platform/script/VolumeScripts.h"
#include "platform/text/Trim.h"
#include "plugins/files-system/file-operations/FirstNonEmptyString.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

namespace {

enum Code : std::int64_t { playCode = 1, upCode = 10, downCode = 11, muteCode = 12, fullCode = 14 };

constexpr std::array<std::pair<std::string_view, std::int64_t>, 13> commandNames{{
    {"play", playCode},
    {"playFile", playCode},
    {"playSound", playCode},
    {"volumeUp", upCode},
    {"soundUp", upCode},
    {"volumeDown", downCode},
    {"soundDown", downCode},
    {"mute", muteCode},
    {"soundMute", muteCode},
    {"toggleMute", muteCode},
    {"fullVolume", fullCode},
    {"volumeFull", fullCode},
    {"soundFull", fullCode},
}};

constexpr const char* chooseSound = "Choose a system sound or sound file to play.";

bool isVolumeCode(std::int64_t code) {
    return code == upCode || code == downCode || code == muteCode || code == fullCode;
}

// A sound is named by one file name of the sound folders, never by a path.
bool isPlainName(std::string_view name) {
    return name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

}  // namespace

std::int64_t SoundPlugin::resolvedActionType(const AnyCodableMap& data) {
    if (const auto text = stringParameter(data, "subAction")) {
        const std::string name = platform::trimmedWhitespace(*text);
        for (const auto& [accepted, code] : commandNames)
            if (accepted == name) return code;
    }
    return firstInteger(data, {"actionType", "Action"}).value_or(playCode);
}

std::string SoundPlugin::subAction(std::int64_t code) {
    switch (code) {
        case upCode:
            return "volumeUp";
        case downCode:
            return "volumeDown";
        case muteCode:
            return "mute";
        case fullCode:
            return "fullVolume";
        default:
            return "play";
    }
}

std::string SoundPlugin::soundName(const AnyCodableMap& data) {
    return firstNonEmptyString(data, {"soundName", "SoundName", "name"});
}

std::string SoundPlugin::soundPath(const AnyCodableMap& data) {
    return firstNonEmptyString(data, {"soundPath", "Path", "path"});
}

std::string SoundPlugin::expandedSoundPath(const AnyCodableMap& data) const {
    return platform::expandingTilde(soundPath(data), home_);
}

std::optional<std::string> SoundPlugin::validate(const AnyCodableMap& data) const {
    const std::int64_t code = resolvedActionType(data);
    if (isVolumeCode(code)) return std::nullopt;
    if (code != playCode) return "Unknown sound command. Choose one from the menu.";
    if (!soundName(data).empty()) return std::nullopt;
    const std::string path = expandedSoundPath(data);
    if (path.empty()) return chooseSound;
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return "The sound file “" + path + "” can't be found. Choose it again with Browse…";
    return std::nullopt;
}

PluginResult SoundPlugin::execute(const AnyCodableMap& data, std::stop_token) {
    if (auto message = validate(data)) return PluginResult::failure(*message);
    switch (resolvedActionType(data)) {
        case upCode:
            return changeVolume(platform::volumeUpScript, "Volume increased.");
        case downCode:
            return changeVolume(platform::volumeDownScript, "Volume decreased.");
        case muteCode:
            return changeVolume(platform::muteToggleScript, "Mute toggled.");
        case fullCode:
            return changeVolume(platform::fullVolumeScript, "Volume set to full.");
        default:
            return play(data);
    }
}

PluginResult SoundPlugin::play(const AnyCodableMap& data) const {
    if (const std::string name = soundName(data); !name.empty()) {
        if (isPlainName(name) && sounds_.play(name))
            return PluginResult::successWithOutput("Played system sound “" + name + "”.");
        if (const auto status = sounds_.status(); !status.usable())
            return PluginResult::failure(status.message);
        return PluginResult::failure("System sound not found: " + name);
    }
    const std::string path = expandedSoundPath(data);
    if (path.empty()) return PluginResult::failure(chooseSound);
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return PluginResult::failure("Sound file not found: " + path);
    switch (sounds_.playFile(path)) {
        case platform::SoundFileOutcome::played:
            return PluginResult::successWithOutput("Played sound file.");
        case platform::SoundFileOutcome::cannotLoad:
            return PluginResult::failure("Cannot load sound: " + path);
        case platform::SoundFileOutcome::unavailable:
            break;
    }
    return PluginResult::failure(sounds_.status().message);
}

PluginResult SoundPlugin::changeVolume(const char* script, const char* done) const {
    const auto outcome = scripts_.run(script);
    if (!outcome.error) return PluginResult::successWithOutput(done);
    if (outcome.error->message) return PluginResult::failure(*outcome.error->message);
    if (outcome.error->briefMessage) return PluginResult::failure(*outcome.error->briefMessage);
    return PluginResult::failure("Could not change system volume.");
}

}  // namespace qivra::plugins
