#pragma once

#include <QVariantList>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/store/DataStore.h"

namespace qivra::editor {

// One ready-made command: its title, the sub-command it names and the
// plugin that runs it. `actionType` is the plugin's code of the same
// sub-command, written beside the name for the plugins that choose by code.
struct CatalogueEntry {
    std::string title;
    std::string code;
    std::string pluginClass;
    std::optional<std::int64_t> actionType{};
};

// A row of a category's menu: an entry, a divider, or a nested submenu of
// entries.
struct CatalogueRow {
    enum class Kind { entry, divider, submenu };
    Kind kind = Kind::entry;
    CatalogueEntry entry{};
    // submenu
    std::string title{};
    std::vector<CatalogueEntry> entries{};
};

struct CatalogueCategory {
    std::string title;
    std::vector<CatalogueRow> rows;
};

// The status-bar menus offer the categories in their own order; the
// palettes offer the same entries with "Speech" right after "Sound".
enum class CatalogueVariant { menu, palette };

// The catalogue of ready-made commands, one fixed table. Any thread.
namespace CommandCatalogue {

const std::vector<CatalogueCategory>& categories(CatalogueVariant variant);
// Every entry in menu order; an entry's position here is its key.
std::vector<const CatalogueEntry*> entries(CatalogueVariant variant);
// The categories for QML: [{title, rows: [{kind: "entry", title, key} |
// {kind: "divider"} | {kind: "submenu", title, rows}]}].
QVariantList menuModel(CatalogueVariant variant);

// Appends a new command for `entry` to the store and gives its identifier:
// the next action identifier first (IdentifierExhausted before any write),
// parameters {subAction} (and actionType where the entry has one), named by
// the entry's title when the user wants suggested names, else generically.
EntityID addCommand(DataStore& store, const CatalogueEntry& entry);

}  // namespace CommandCatalogue

}  // namespace qivra::editor
