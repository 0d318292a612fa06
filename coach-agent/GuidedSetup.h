#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "coach/core/CoachLocalActionResult.h"
#include "models/keys/KeyCodeMap.h"
#include "models/store/DataStore.h"
#include "platform/workspace/ApplicationCatalog.h"

namespace qivra {

// An installed application as the coach names it: the path stored in a
// launch command (on Linux the desktop entry file) and, when the desktop
// gives one, its display name (the entry's Name).
struct ResolvedApplication {
    std::string path;
    std::string displayName;  // empty: taken from the path
};
using AppPathResolver = std::function<std::optional<ResolvedApplication>(const std::string& name)>;

// Resolves names through the installed applications (id, Name, program).
AppPathResolver applicationResolver(const platform::ApplicationCatalog& catalog);

// An application of the catalog's that the coach's suggestions may name: a
// common browser, text editor or file manager when one is installed, else
// none.
std::optional<std::string> exampleApplicationName(const platform::ApplicationCatalog& catalog);

// Control, option and shift with one letter key.
struct HotkeyChoice {
    static constexpr std::uint64_t mnemonicModifiers = 0xE0000;
    std::int64_t keycode = 0;
    std::uint64_t modifiers = mnemonicModifiers;
    bool operator==(const HotkeyChoice&) const = default;
};

// The name as typed, without blanks, trailing ".,!?" and any ".app".
std::string cleanAppName(std::string_view name);
// The resolved display name, else the path's file name without extension,
// else the fallback with each word capitalised.
std::string appDisplayName(const ResolvedApplication& application, const std::string& fallback);

// Free mnemonic hotkeys and their explanations, over one keyboard layout.
class GuidedSetup {
public:
    explicit GuidedSetup(KeyCodeMap keys);

    // The letter each key types on the layout (upper case).
    const std::map<std::string, std::int64_t>& letterKeyCodes() const { return letters_; }
    // Up to `limit` free Super+Alt+Shift letters: the name's letters first, then A to Z.
    std::vector<HotkeyChoice> hotkeyCandidates(const std::string& displayName,
                                               const DataStore& store, std::size_t limit = 3) const;
    std::string displayString(const HotkeyChoice& choice) const;
    std::vector<std::string> whyThisHotkeyLines(const HotkeyChoice& choice,
                                                const std::string& displayName) const;
    std::vector<std::string> otherChoiceLines(const std::optional<HotkeyChoice>& chosen,
                                              const std::vector<HotkeyChoice>& candidates) const;
    // The answer naming an existing launch shortcut for exactly `path`.
    std::optional<tovira::CoachLocalActionResult> existingLaunchShortcutAnswer(
        const std::string& path, const std::string& displayName, const DataStore& store) const;

private:
    KeyCodeMap keys_;
    std::map<std::string, std::int64_t> letters_;
};

}  // namespace qivra
