#include "engine/sharing/LegacyPlistReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <system_error>

#include "engine/sharing/PlistReader.h"
#include "platform/files/BoundedRead.h"

namespace qivra {

namespace fs = std::filesystem;

namespace {

// One row of the folder's file table.
template <class T>
struct RecordFile {
    const char* file;
    const char* listKey;
    const char* category;
    const char* idKey;
    const char* nameKey;
    RecordTable<T> DataStore::*list;
    std::uint32_t DataStore::*counter;
};

constexpr std::uint32_t maxCounter = std::numeric_limits<std::uint32_t>::max();

template <class T, class Convert>
std::vector<T> parseRecordList(const std::vector<const legacy::Record*>& records, Convert convert,
                               const char* category, const char* idKey, const char* nameKey,
                               LegacyMigrationCollector& collector) {
    std::vector<T> out;
    out.reserve(records.size());
    for (const legacy::Record* record : records) {
        if (auto converted = convert(*record, &collector)) {
            out.push_back(std::move(*converted));
            continue;
        }
        const PlainValue* idValue = legacy::member(*record, idKey);
        collector.skipped.push_back({category, legacy::text(*record, nameKey).value_or("Untitled"),
                                     std::string("Could not parse ") + category,
                                     idValue ? legacy::identifierValue(*idValue) : std::nullopt});
    }
    return out;
}

// The counter a file gives: its "nextID", but never at or below an
// identifier its records already carry (a lagging counter would hand out
// taken identifiers later).
template <class T>
std::uint32_t counterFor(const legacy::Record& top, const RecordTable<T>& records) {
    const PlainValue* stored = legacy::member(top, "nextID");
    const auto nextID = stored ? legacy::identifierValue(*stored) : std::nullopt;
    std::uint64_t counter = nextID.value_or(1);
    for (const auto& record : records)
        counter = std::max<std::uint64_t>(counter, std::uint64_t{record.id.rawValue} + 1);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(counter, maxCounter));
}

std::int64_t countRecords(const std::optional<legacy::Record>& top, const char* listKey) {
    if (!top) return 0;
    const auto records = legacy::recordList(*top, listKey);
    return records ? static_cast<std::int64_t>(records->size()) : 0;
}

}  // namespace

const std::vector<std::string>& LegacyPlistReader::legacyDataFileNames() {
    static const std::vector<std::string> names{"Actions.plist",   "Shortcuts.plist",
                                                "Launchers.plist", "Contexts.plist",
                                                "Menus.plist",     "Palettes.plist"};
    return names;
}

std::optional<legacy::Record> LegacyPlistReader::readTopLevel(std::string_view bytes) {
    auto value = readPropertyList(bytes, {.maxBytes = maxFileBytes});
    if (!value) return std::nullopt;
    auto* top = std::get_if<legacy::Record>(&value->value);
    if (top == nullptr) return std::nullopt;
    return std::move(*top);
}

std::optional<legacy::Record> LegacyPlistReader::readFile(const fs::path& file) const {
    const auto read = platform::readFileUpTo(file, maxFileBytes);
    if (!read.ok()) return std::nullopt;
    return readTopLevel(read.bytes);
}

std::optional<fs::path> LegacyPlistReader::resolveLegacyDirectory() const {
    std::error_code ignored;
    for (const fs::path* folder : {&folders_.qivraDataDirectory, &folders_.legacyDataDirectory})
        if (!folder->empty() && fs::exists(*folder, ignored)) return *folder;
    return std::nullopt;
}

std::int64_t LegacyPlistReader::legacyItemCount(const fs::path& folder) const {
    return countRecords(readFile(folder / "Shortcuts.plist"), "shortcutsarray") +
           countRecords(readFile(folder / "Actions.plist"), "actionsarray");
}

bool LegacyPlistReader::hasLegacyData() const {
    const auto folder = resolveLegacyDirectory();
    return folder && legacyItemCount(*folder) > 0;
}

std::optional<platform::TimePoint> LegacyPlistReader::legacyDataModificationDate() const {
    const auto folder = resolveLegacyDirectory();
    if (!folder) return std::nullopt;
    std::optional<platform::TimePoint> latest;
    for (const auto& name : legacyDataFileNames()) {
        struct stat info {};
        if (::stat((*folder / name).c_str(), &info) != 0) continue;
        const platform::TimePoint written(std::chrono::duration_cast<platform::Duration>(
            std::chrono::seconds(info.st_mtim.tv_sec) +
            std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
        if (!latest || written > *latest) latest = written;
    }
    return latest;
}

DataStore LegacyPlistReader::loadDataStore(const std::optional<fs::path>& folder) const {
    return loadDataStoreWithDetail(folder).store;
}

LegacyMigrationDetail LegacyPlistReader::loadDataStoreWithDetail(
    const std::optional<fs::path>& folder) const {
    const auto resolved = folder ? folder : resolveLegacyDirectory();
    if (!resolved) return LegacyMigrationDetail::of(DataStore(), {});

    LegacyMigrationCollector collector;
    DataStore store;
    auto readRow = [&](const auto& row, auto convert) {
        const auto top = readFile(*resolved / row.file);
        if (!top) return;
        using T = typename std::decay_t<decltype(store.*(row.list))>::value_type;
        if (const auto records = legacy::recordList(*top, row.listKey))
            store.*(row.list) = parseRecordList<T>(*records, convert, row.category, row.idKey,
                                                   row.nameKey, collector);
        store.*(row.counter) = counterFor(*top, store.*(row.list));
    };
    readRow(RecordFile<Action>{"Actions.plist", "actionsarray", "action", "actionID", "actionname",
                               &DataStore::actions, &DataStore::nextActionID},
            &parseAction);
    readRow(RecordFile<Shortcut>{"Shortcuts.plist", "shortcutsarray", "shortcut", "cutID",
                                 "cutname", &DataStore::shortcuts, &DataStore::nextShortcutID},
            [](const legacy::Record& record, LegacyMigrationCollector*) {
                return parseShortcut(record);
            });
    readRow(RecordFile<Launcher>{"Launchers.plist", "launchersarray", "launcher", "launcherID",
                                 "launchername", &DataStore::launchers, &DataStore::nextLauncherID},
            &parseLauncher);
    readRow(RecordFile<Context>{"Contexts.plist", "contextsarray", "context", "contextID",
                                "contextname", &DataStore::contexts, &DataStore::nextContextID},
            &parseContext);
    readRow(RecordFile<QVMenu>{"Menus.plist", "menusarray", "menu", "menuID", "menuname",
                               &DataStore::menus, &DataStore::nextMenuID},
            &parseMenu);
    readRow(RecordFile<Palette>{"Palettes.plist", "palettesarray", "palette", "paletteID",
                                "palettename", &DataStore::palettes, &DataStore::nextPaletteID},
            [](const legacy::Record& record, LegacyMigrationCollector*) {
                return parsePalette(record);
            });
    if (const auto preferences = readFile(*resolved / "Preferences.plist"))
        store.preferences = parsePreferences(*preferences);
    return LegacyMigrationDetail::of(std::move(store), std::move(collector.skipped));
}

}  // namespace qivra
