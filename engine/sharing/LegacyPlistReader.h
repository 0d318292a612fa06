#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/sharing/LegacyMigrationDetail.h"
#include "engine/sharing/LegacyValues.h"
#include "models/store/DataStore.h"
#include "platform/paths/AppPaths.h"
#include "platform/time/Clock.h"

namespace qivra {

// The two places the earlier product's data folder may be, in the order
// they are tried. On Linux: `$XDG_DATA_HOME/Qivra`, then
// `$XDG_CONFIG_HOME/Tarnik` (where a copied "Library/Preferences/Tarnik"
// lands). Empty paths name nothing.
struct LegacyFolders {
    std::filesystem::path qivraDataDirectory;
    std::filesystem::path legacyDataDirectory;

    static LegacyFolders of(const platform::AppPaths& paths) {
        return {paths.dataHome() / "Qivra", paths.configHome() / "Tarnik"};
    }
};

// Finds and reads the earlier product's data (a folder of property lists)
// into a complete data store, with a report and the items it could not carry
// over. It never writes and never throws: an unreadable, oversized or
// malformed file counts as absent. The record converters are static: the
// reader of the earlier export files shares them.
//
// Every call reads the files again; callable from any thread.
class LegacyPlistReader {
public:
    // One property list at most this large is read.
    static constexpr std::size_t maxFileBytes = 16 * 1024 * 1024;

    explicit LegacyPlistReader(LegacyFolders folders = {}) : folders_(std::move(folders)) {}
    virtual ~LegacyPlistReader() = default;

    const std::filesystem::path& qivraDataDirectory() const { return folders_.qivraDataDirectory; }
    const std::filesystem::path& legacyDataDirectory() const {
        return folders_.legacyDataDirectory;
    }
    // The six record files, in reading order.
    static const std::vector<std::string>& legacyDataFileNames();

    // The first folder that exists (existence only: an empty folder 1 wins).
    virtual std::optional<std::filesystem::path> resolveLegacyDirectory() const;
    // Shortcut records plus command records in the folder, counted, not converted.
    virtual std::int64_t legacyItemCount(const std::filesystem::path& folder) const;
    // The converted data of `folder`, or of resolveLegacyDirectory() when
    // none is given; an empty store when there is none.
    virtual LegacyMigrationDetail loadDataStoreWithDetail(
        const std::optional<std::filesystem::path>& folder = std::nullopt) const;

    bool hasLegacyData() const;
    // The latest modification time of the six record files.
    std::optional<platform::TimePoint> legacyDataModificationDate() const;
    DataStore loadDataStore(
        const std::optional<std::filesystem::path>& folder = std::nullopt) const;

    // --- record converters: a record, or nothing when it is rejected; with
    // a collector, what they leave out is recorded there ---
    static std::optional<Action> parseAction(const legacy::Record& record,
                                             LegacyMigrationCollector* collector);
    static std::optional<Shortcut> parseShortcut(const legacy::Record& record);
    static std::optional<ActionReference> parseActionReference(const legacy::Record& record);
    static RunParams parseRunParams(const legacy::Record& record);
    static ResultParams parseResultParams(const legacy::Record& record);
    static std::optional<Launcher> parseLauncher(const legacy::Record& record,
                                                 LegacyMigrationCollector* collector);
    static std::optional<TriggerType> parseTrigger(std::int64_t type, const legacy::Record& params);
    static std::optional<Context> parseContext(const legacy::Record& record,
                                               LegacyMigrationCollector* collector);
    static std::optional<ContextRule> parseContextRule(const legacy::Record& record);
    static std::optional<QVMenu> parseMenu(const legacy::Record& record,
                                           LegacyMigrationCollector* collector);
    static std::optional<MenuItem> parseMenuItem(const legacy::Record& record,
                                                 LegacyMigrationCollector* collector);
    static std::optional<Palette> parsePalette(const legacy::Record& record);
    static std::optional<PaletteItem> parsePaletteItem(const legacy::Record& record);
    static Preferences parsePreferences(const legacy::Record& record);
    // A raw value of the seven-valued enumerations (0...6), or nothing.
    static std::optional<std::int64_t> legacyEnumValue(std::int64_t value);

    // The top-level dictionary of a property list, or nothing when it is
    // none (or breaks the reader's limits).
    static std::optional<legacy::Record> readTopLevel(std::string_view bytes);

private:
    std::optional<legacy::Record> readFile(const std::filesystem::path& file) const;

    LegacyFolders folders_;
};

}  // namespace qivra
