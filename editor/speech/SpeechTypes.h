#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clipboard/Clipboard.h"
#include "platform/random/Uuid.h"
#include "platform/time/Clock.h"

namespace qivra::editor {

// One line of the speech conversation. Messages have no equality: views
// tell them apart by `id`.
struct SpeechMessage {
    enum class Role { human, ai, system };

    platform::Uuid id;
    Role role = Role::system;
    std::string text;
    platform::TimePoint timestamp;
};

enum class SpeechInteractionMode { dictate, coach };

std::string_view rawValue(SpeechInteractionMode mode);
std::string_view label(SpeechInteractionMode mode);
// Exactly "dictate" or "coach"; anything else yields nothing.
std::optional<SpeechInteractionMode> speechInteractionModeFrom(std::string_view raw);

// An installed synthesis voice as the pickers show it; `id` is the name.
struct SystemVoice {
    std::string id;
    std::string name;
    std::string language;  // "en-US"
    std::string quality;   // "Premium", "Enhanced" or "Default"

    bool operator==(const SystemVoice&) const = default;

    std::string displayName() const;
    bool isModern() const;
    bool isEnglish() const;
    // The voice's country in the user's language (the region's name, else
    // the language's, else "Other"), from ICU's default locale.
    std::string countryName() const;

    struct CountryMenu {
        std::string country;
        std::vector<SystemVoice> modern;
        std::vector<SystemVoice> old;
        bool isEnglish = false;

        bool splitOldAndNew() const { return isEnglish && !modern.empty() && !old.empty(); }
    };
    using Group = std::pair<std::string, std::vector<SystemVoice>>;

    // The user's own country first, then the others in the locale's order;
    // each group's voices in name order.
    static std::vector<Group> groupedByCountry(const std::vector<SystemVoice>& voices);
    static std::vector<CountryMenu> countryMenus(const std::vector<SystemVoice>& voices);
    // Modern voices by country, then one "Old Voices" group.
    static std::vector<Group> menuGroups(const std::vector<SystemVoice>& voices);
};

// "Premium" for platform quality 3, "Enhanced" for 2, else "Default".
std::string voiceQualityName(int platformQuality);
// The installed voices in list order: by name (the locale's comparison),
// equal names by quality, best first; then one voice per name.
std::vector<SystemVoice> bestVoicePerName(std::vector<SystemVoice> voices);

// A push-to-talk key choice, in the stored key codes and flags. Equal by `id`.
struct HotkeyPreset {
    static constexpr std::uint64_t shift = 0x20000;
    static constexpr std::uint64_t control = 0x40000;
    static constexpr std::uint64_t option = 0x80000;
    static constexpr std::uint64_t command = 0x100000;

    std::string id;
    std::string label;
    std::uint16_t keyCode = 0;
    std::uint64_t modifiers = 0;

    bool operator==(const HotkeyPreset& other) const { return id == other.id; }

    static const std::vector<HotkeyPreset>& presets();
    static const HotkeyPreset& defaultPreset();
    // The first preset with `id`, else the default one.
    static const HotkeyPreset& withID(std::string_view id);
};

// The clipboard as it was before dictated text replaced it. Holding an empty
// snapshot differs from holding none: restoring it leaves the clipboard clear.
struct ClipboardSnapshot {
    // Each type with its bytes, in the clipboard's order (X11 offers one item).
    platform::ClipboardContents items;
};

// Everything on `clipboard` that has data. Types that delivered no bytes are
// left out: Qt cannot tell an unreadable type from an empty one, and either
// pastes nothing.
ClipboardSnapshot captureClipboardSnapshot(platform::Clipboard& clipboard);

}  // namespace qivra::editor
