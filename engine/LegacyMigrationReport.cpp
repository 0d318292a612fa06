#include "engine/LegacyMigrationReport.h"

#include <utility>

namespace qivra {

LegacyMigrationReport LegacyMigrationReport::of(const DataStore& store) {
    auto count = [](const auto& list) { return static_cast<std::int64_t>(list.size()); };
    return {count(store.shortcuts), count(store.actions), count(store.launchers),
            count(store.contexts),  count(store.menus),   count(store.palettes)};
}

std::string LegacyMigrationReport::summary() const {
    const std::pair<std::int64_t, const char*> parts[] = {
        {shortcuts, " shortcut"}, {actions, " action"}, {launchers, " trigger"},
        {contexts, " context"},   {menus, " menu"},     {palettes, " palette"},
    };
    std::string text;
    for (const auto& [count, word] : parts) {
        if (count < 1) continue;
        if (!text.empty()) text += ", ";
        text += std::to_string(count) + word + (count == 1 ? "" : "s");
    }
    return text.empty() ? "No shortcuts found" : text;
}

}  // namespace qivra
