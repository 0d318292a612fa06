#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/focus/FocusService.h"

namespace qivra::plugins {

// The Focus modes a command may name, and the Focus files a system may keep
// under the home folder ("Library/DoNotDisturb/DB": the mode configuration
// and the assertion records). The files are outside input: read whole up
// to a size limit, nested no deeper than a limit, and anything unexpected
// counts as missing. Any thread.
namespace focus {

inline constexpr std::size_t maxFileBytes = 4 * 1024 * 1024;
inline constexpr std::size_t maxNesting = 64;

struct KnownAlias {
    std::string_view identifier;
    std::vector<std::string_view> names;
};
// The built-in modes and the lower-case words that name them, in order.
const std::vector<KnownAlias>& knownAliases();

struct ConfiguredMode {
    std::string name;
    std::string identifier;
    bool operator==(const ConfiguredMode&) const = default;
};

// The modes of a mode configuration text, sorted by name (case ignored,
// stable); none for text that does not read.
std::vector<ConfiguredMode> configuredModesFromText(std::string_view text);
std::vector<ConfiguredMode> configuredModes(const std::filesystem::path& home);

// The state an assertion-records text gives: undetermined for text that
// does not read, off without records, on with the first record's mode.
platform::FocusState assertionStateFromText(std::string_view text);
platform::FocusState assertionFileState(const std::filesystem::path& home);

// The configured modes' names, else "Do Not Disturb", "Work", "Personal", "Sleep".
std::vector<std::string> availableModeNames(const std::filesystem::path& home);

// The identifier a typed mode name means, or nothing.
std::optional<std::string> resolveModeIdentifier(std::string_view name,
                                                 const std::filesystem::path& home);

// "Do Not Disturb" for its identifier, an empty name or "dnd"; else the
// name trimmed.
std::string modeDisplayName(std::string_view name, std::string_view identifier);

}  // namespace focus
}  // namespace qivra::plugins
