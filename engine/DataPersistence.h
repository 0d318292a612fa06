#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "engine/CloudSyncManager.h"
#include "engine/LegacyMigrationReport.h"
#include "engine/sharing/LegacyMigrationDetail.h"
#include "engine/sharing/LegacyPlistReader.h"
#include "models/store/DataStore.h"
#include "models/store/DataStoreReading.h"
#include "platform/time/Clock.h"

namespace qivra {

// Where the data document meets the disk: chooses at start-up between the
// active copy and the local mirror (recovering the richer one), migrates the
// earlier product's data on a first launch, writes the document on every
// save, and leaves the ".qivrapro-established" marker once the folder is in
// use, which stops any later migration.
//
// The document decodes record by record: a record this version cannot read
// stays in the store unread and is written back as it was. A document of
// which anything else does not decode is never lost: before anything can
// replace it, it is kept aside under a new name with the time in it, what
// did decode is written back in its place, and the decode errors go to the
// system log.
class DataPersistence {
public:
    static constexpr const char* markerFile = ".qivrapro-established";

    struct Dependencies {
        CloudSyncManager& sync;
        LegacyPlistReader& legacyReader;
        const platform::Clock& clock;
        // Moves plaintext credentials of the store's commands into the
        // keyring, leaving markers; true when anything changed.
        std::function<bool(DataStore&)> moveInlineCredentialsToKeychain;
    };

    explicit DataPersistence(Dependencies dependencies) : d_(std::move(dependencies)) {}

    // The start-up decision; always returns a document.
    DataStore loadOrMigrate();
    // The active document, or nothing when it is missing, empty or undecodable.
    std::optional<DataStore> load();
    // Writes the document (credentials moved out first) atomically into the
    // active folder, makes the marker and, with an account signed in, the
    // local mirror. Throws std::system_error or EncodingError; the previous
    // file then stays as it was.
    void save(const DataStore& store);
    // The same write for a store whose credentials were moved already.
    // Any thread; the engine calls it from its save worker.
    void write(const DataStore& store);
    // The modification time of the active document, or nothing.
    std::optional<platform::TimePoint> storeModificationDate() const;

    static std::int64_t contentScore(const DataStore& store);
    // The richer store; on equal scores the second when the first has fewer
    // shortcuts, else the first.
    static const DataStore& pickRicher(const DataStore& first, const DataStore& second);

    std::filesystem::path dataDirectory() const { return d_.sync.activeDirectory(); }
    std::filesystem::path localDataDirectory() const { return d_.sync.localDirectory(); }
    bool isEstablished() const;
    bool shouldMigrateLegacyData(const std::optional<DataStore>& candidate) const;

    // A file of which loadOrMigrate set parts aside.
    struct SetAsideFile {
        // The whole file as it was.
        std::filesystem::path keptAs;
        std::vector<SetAsidePart> parts;
    };
    std::vector<SetAsideFile> lastSetAside;

    // Set by loadOrMigrate only: the migration it did, else nothing.
    std::optional<LegacyMigrationReport> lastMigrationReport;
    std::optional<LegacyMigrationDetail> lastMigrationDetail;

private:
    std::optional<DataStore> readStoreFile(const std::filesystem::path& file);
    void logUnread(const std::filesystem::path& file, const DataStore& store) const;
    void markEstablished() const;
    void saveQuietly(const DataStore& store);

    Dependencies d_;
};

}  // namespace qivra
