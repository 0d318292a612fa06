#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/json/DateCoding.h"
#include "models/store/DataStore.h"

namespace qivra {

// The exchange file for shortcuts (".qvex"): copies of data-store records,
// identifiers included; never preferences or counters.
struct ExportBundle {
    static constexpr std::int64_t currentVersion = 3;
    // Bundles larger than this are refused before they are parsed.
    static constexpr std::size_t maxBytes = 64 * 1024 * 1024;

    std::int64_t version = currentVersion;  // read, never compared
    Date exportDate{};
    std::vector<Action> actions{};
    std::vector<Shortcut> shortcuts{};
    std::vector<Launcher> launchers{};
    std::vector<Context> contexts{};
    std::vector<QVMenu> menus{};
    std::vector<Palette> palettes{};

    // The store's six lists, whole and in store order.
    static ExportBundle of(const DataStore& store, Date exportDate);

    // The bundle read from JSON text, or nothing: too large, too deep, not
    // JSON, a missing key, a date that is not whole-second ISO 8601 text.
    static std::optional<ExportBundle> read(std::string_view bytes);

    friend bool operator==(const ExportBundle&, const ExportBundle&) = default;
};

// Exactly the eight keys; all required on reading, others ignored.
void to_json(Json& out, const ExportBundle& bundle);
void from_json(const Json& in, ExportBundle& bundle);

}  // namespace qivra
