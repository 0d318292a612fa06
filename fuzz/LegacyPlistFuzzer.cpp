// Reads arbitrary bytes as a property list of the earlier product: as an
// export file, and every record list in it through the record converters of
// the data folder. Nothing may crash, hang or throw, and whatever converts
// must be writable as a data store.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/sharing/ImportExport.h"
#include "engine/sharing/LegacyPlistReader.h"

namespace {

using namespace qivra;

const Date epoch{};

void mustWrite(const DataStore& store) {
    try {
        store.encodeDocument();
    } catch (...) {
        std::abort();  // the converters let through a value JSON cannot hold
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto bundle = ImportExport::legacyBundle(bytes, epoch)) {
        DataStore store;
        ImportExport::mergeBundle(*bundle, store);
        mustWrite(store);
    }

    const auto top = LegacyPlistReader::readTopLevel(bytes);
    if (!top) return 0;
    DataStore store;
    LegacyMigrationCollector collector;
    for (const auto& [key, value] : *top) {
        const auto records = legacy::recordList(&value);
        if (!records) continue;
        for (const legacy::Record* record : *records) {
            if (auto action = LegacyPlistReader::parseAction(*record, &collector))
                store.actions.push_back(std::move(*action));
            if (auto shortcut = LegacyPlistReader::parseShortcut(*record))
                store.shortcuts.push_back(std::move(*shortcut));
            if (auto launcher = LegacyPlistReader::parseLauncher(*record, &collector))
                store.launchers.push_back(std::move(*launcher));
            if (auto context = LegacyPlistReader::parseContext(*record, &collector))
                store.contexts.push_back(std::move(*context));
            if (auto menu = LegacyPlistReader::parseMenu(*record, &collector))
                store.menus.push_back(std::move(*menu));
            if (auto palette = LegacyPlistReader::parsePalette(*record))
                store.palettes.push_back(std::move(*palette));
        }
    }
    store.preferences = LegacyPlistReader::parsePreferences(*top);
    mustWrite(store);
    return 0;
}
