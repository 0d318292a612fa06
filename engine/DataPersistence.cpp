#include "engine/DataPersistence.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include "models/store/DataStoreReading.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/KeepAside.h"
#include "platform/files/PrivateFolder.h"
#include "platform/log/SystemLog.h"
#include "platform/memory/FreedMemory.h"

namespace qivra {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t maxSkipLines = 25;

// The JSON reader's message ends with the text it last read, which may be
// part of a secret: the log keeps only what comes before.
std::string withoutQuotedText(std::string message) {
    if (const auto at = message.find("; last read:"); at != std::string::npos) message.resize(at);
    return message;
}

}  // namespace

void DataPersistence::logUnread(const fs::path& file, const DataStore& store) const {
    std::size_t lines = 0;
    visitFields(store, [&](std::string_view key, const auto& field) {
        if constexpr (requires { field.unread(); }) {
            for (const UnreadRecord& entry : field.unread()) {
                if (lines++ == maxSkipLines) return;
                platform::systemLog("[DataPersistence] " + file.string() + ": " + std::string(key) +
                                    coding::indexComponent(entry.position) +
                                    " is kept as written, as this version cannot read it: " +
                                    withoutQuotedText(entry.reason));
            }
        }
    });
}

std::optional<DataStore> DataPersistence::readStoreFile(const fs::path& file) {
    auto bytes = platform::readWholeFile(file);
    if (!bytes || bytes->empty()) return std::nullopt;
    DataStoreReading read;
    try {
        read = readDataStore(*bytes);
    } catch (const std::exception& error) {
        read = {DataStore(), {{"the whole file", error.what()}}};
    }
    // The text and what reading it used are gone: give their pages back.
    bytes.reset();
    platform::releaseFreedMemory();
    logUnread(file, read.store);
    if (read.setAside.empty()) return std::move(read.store);

    std::string reasons;
    for (const auto& part : read.setAside)
        reasons +=
            (reasons.empty() ? "" : "; ") + part.what + ": " + withoutQuotedText(part.reason);
    // Whatever replaces it next, the file as it was stays.
    fs::path kept;
    try {
        kept = platform::keepAside(file, d_.clock.now());
    } catch (const std::exception& moveError) {
        platform::systemLog("[DataPersistence] " + file.string() + " could not be decoded (" +
                            reasons + ") nor kept aside: " + moveError.what());
        return std::nullopt;
    }
    platform::systemLog("[DataPersistence] " + file.string() +
                        " could not be decoded and was kept as " + kept.string() + ": " + reasons);
    lastSetAside.push_back({kept, std::move(read.setAside)});
    // Counted as missing, so a default or another copy may be saved in its place.
    if (read.store.isEffectivelyEmpty()) return std::nullopt;
    // What was read goes back in its place, so the next start reads it whole.
    try {
        platform::writeFileAtomically(file, read.store.encodeDocument() + '\n');
    } catch (const std::exception& error) {
        platform::systemLog("[DataPersistence] " + file.string() +
                            " could not be written again: " + error.what());
    }
    return std::move(read.store);
}

std::optional<DataStore> DataPersistence::load() {
    return readStoreFile(d_.sync.dataStoreURL());
}

void DataPersistence::save(const DataStore& store) {
    DataStore copy = store;
    d_.moveInlineCredentialsToKeychain(copy);
    write(copy);
}

void DataPersistence::write(const DataStore& store) {
    const fs::path folder = dataDirectory();
    if (const auto error = platform::createPrivateFolders(folder))
        throw std::system_error(error, "Cannot create the data folder " + folder.string());
    std::string bytes = store.encodeDocument();
    bytes += '\n';
    platform::writeFileAtomically(folder / d_.sync.dataStoreFile, bytes);
    markEstablished();
    if (d_.sync.iCloudAvailable()) d_.sync.backupToLocal(bytes);
}

// Loading runs on the main thread: credentials move on the engine's save
// worker right after, never here.
void DataPersistence::saveQuietly(const DataStore& store) {
    try {
        write(store);
    } catch (const std::exception&) {
        // Saves made while loading are best effort; the next edit saves again.
    }
}

std::optional<platform::TimePoint> DataPersistence::storeModificationDate() const {
    struct stat info {};
    if (::stat(d_.sync.dataStoreURL().c_str(), &info) != 0) return std::nullopt;
    return platform::TimePoint(std::chrono::duration_cast<platform::Duration>(
        std::chrono::seconds(info.st_mtim.tv_sec) +
        std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
}

std::int64_t DataPersistence::contentScore(const DataStore& store) {
    auto count = [](const auto& list) { return static_cast<std::int64_t>(list.size()); };
    std::int64_t score =
        8 * count(store.actions) + 8 * count(store.launchers) + 4 * count(store.shortcuts);
    for (const auto& shortcut : store.shortcuts) {
        score += 4 * (count(shortcut.actions) + count(shortcut.launchers));
        if (!shortcut.actions.empty()) score += 2;
        if (!shortcut.launchers.empty()) score += 2;
    }
    return score;
}

const DataStore& DataPersistence::pickRicher(const DataStore& first, const DataStore& second) {
    const auto firstScore = contentScore(first);
    const auto secondScore = contentScore(second);
    if (firstScore != secondScore) return firstScore > secondScore ? first : second;
    return first.shortcuts.size() < second.shortcuts.size() ? second : first;
}

bool DataPersistence::isEstablished() const {
    std::error_code ignored;
    return fs::exists(dataDirectory() / markerFile, ignored);
}

void DataPersistence::markEstablished() const {
    std::error_code ignored;
    const fs::path folder = dataDirectory();
    const fs::path marker = folder / markerFile;
    if (fs::exists(marker, ignored)) return;
    platform::createPrivateFolders(folder);  // a failure shows in the write
    try {
        platform::writeFileAtomically(marker, "");
    } catch (const std::exception&) {
        // Without the marker a later launch may offer the migration again.
    }
}

bool DataPersistence::shouldMigrateLegacyData(const std::optional<DataStore>& candidate) const {
    const auto folder = d_.legacyReader.resolveLegacyDirectory();
    if (!folder) return false;
    if (d_.legacyReader.legacyItemCount(*folder) < 1) return false;
    if (isEstablished()) return false;
    if (!candidate || candidate->isEffectivelyEmpty()) return true;
    const DataStore legacy = d_.legacyReader.loadDataStoreWithDetail().store;
    if (candidate->shortcuts.empty() && !legacy.shortcuts.empty()) return true;
    if (candidate->actions.empty() && !legacy.actions.empty()) return !legacy.shortcuts.empty();
    return false;
}

DataStore DataPersistence::loadOrMigrate() {
    lastMigrationReport.reset();
    lastMigrationDetail.reset();
    lastSetAside.clear();

    const auto active = readStoreFile(d_.sync.dataStoreURL());
    // Without a container both name the same file; read it once.
    const bool sameFile = d_.sync.dataStoreURL() == d_.sync.localMirrorURL();
    const auto local = sameFile ? active : readStoreFile(d_.sync.localMirrorURL());

    std::optional<DataStore> candidate;
    if (active && local) {
        candidate = pickRicher(*active, *local);
        if (contentScore(*local) > contentScore(*active)) {
            saveQuietly(*local);
            platform::systemLog(
                "[DataPersistence] Recovered richer local DataStore into active directory");
        }
    } else if (local) {
        saveQuietly(*local);
        candidate = local;
    } else {
        candidate = active;
    }

    if (candidate && candidate->isEffectivelyEmpty() && d_.sync.iCloudAvailable()) {
        auto recovered = readStoreFile(d_.sync.localMirrorURL());
        if (recovered && !recovered->isEffectivelyEmpty()) {
            saveQuietly(*recovered);
            platform::systemLog(
                "[DataPersistence] Recovered local DataStore into active directory");
            candidate = std::move(recovered);
        }
    }

    if (shouldMigrateLegacyData(candidate)) {
        LegacyMigrationDetail detail = d_.legacyReader.loadDataStoreWithDetail();
        if (detail.store.hasShortcutsOrActions()) {
            saveQuietly(detail.store);
            platform::systemLog("[DataPersistence] Migrated legacy Qivra data: " +
                                detail.fullSummary());
            const std::size_t lines = std::min(detail.skipped.size(), maxSkipLines);
            for (std::size_t i = 0; i < lines; ++i) {
                const auto& item = detail.skipped[i];
                platform::systemLog("[LegacyMigration] skipped " + item.category + " '" +
                                    item.name + "': " + item.reason);
            }
            lastMigrationReport = detail.report;
            lastMigrationDetail = detail;
            return std::move(detail.store);
        }
    }

    if (!candidate) return DataStore();
    if (!candidate->isEffectivelyEmpty()) markEstablished();
    return std::move(*candidate);
}

}  // namespace qivra
