#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/sharing/BridgePack.h"

namespace qivra {

// Bridge packs as files, and their install into a data store. Plain
// functions over values, callable from any thread; install changes only the
// store it is given and never saves it.
namespace BridgePackIO {

// Packs larger than this are refused before they are parsed.
inline constexpr std::size_t maxPackBytes = 64 * 1024 * 1024;

struct InstallReport {
    std::string packName;
    std::string packVersion;
    std::int64_t shortcutsInstalled = 0;
    std::int64_t actionsInstalled = 0;
    std::int64_t triggersInstalled = 0;
    std::int64_t contextsInstalled = 0;
    // References to records the pack did not carry, left out rather than
    // kept to name some unrelated record of the store. Not in the summary.
    std::int64_t referencesDropped = 0;

    // "Pack v1.0: 3 shortcuts, 5 actions, 2 triggers installed."
    std::string summary() const;

    friend bool operator==(const InstallReport&, const InstallReport&) = default;
};

// Fills its argument with random bytes; the system's secure source unless a
// test gives its own.
using RandomSource = std::function<void(std::span<std::byte>)>;

// Pretty JSON with sorted keys; throws EncodingError.
std::string exportPack(const BridgePack& pack);
// Throws DecodingError (too large, not JSON, a missing or mistyped key).
BridgePack load(std::string_view bytes);
// Also throws std::runtime_error when the file is missing, unreadable or
// too large.
BridgePack loadFile(const std::filesystem::path& file);

// Adds the pack's commands, contexts, launchers and shortcuts under random
// identifiers from 10000 up that no shortcut, command, launcher or context of
// the store (nor an earlier one of this install) carries; counters, menus,
// palettes and preferences stay as they are.
InstallReport install(const BridgePack& pack, DataStore& store, const RandomSource& random = {});

}  // namespace BridgePackIO

}  // namespace qivra
