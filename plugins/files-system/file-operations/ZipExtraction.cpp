#include "plugins/files-system/file-operations/ZipExtraction.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "plugins/files-system/file-operations/ArchiveEntryCheck.h"
#include "plugins/files-system/file-operations/ExtractionFolder.h"

namespace qivra::plugins::files {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t blockSize = 64 * 1024;

struct ReaderDeleter {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
using Reader = std::unique_ptr<archive, ReaderDeleter>;

std::string errorText(archive* handle) {
    const char* text = archive_error_string(handle);
    return text ? text : "unknown error";
}

std::optional<Reader> openArchive(const fs::path& path, std::string& error) {
    Reader reader(archive_read_new());
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_filename(reader.get(), path.c_str(), blockSize) != ARCHIVE_OK) {
        error = errorText(reader.get());
        return std::nullopt;
    }
    return reader;
}

ArchiveEntry describe(archive_entry* entry) {
    ArchiveEntry described;
    const char* name = archive_entry_pathname(entry);
    described.name = name ? name : "";
    if (const char* hardlink = archive_entry_hardlink(entry)) {
        described.kind = ArchiveEntry::Kind::hardlink;
        described.linkTarget = hardlink;
        return described;
    }
    switch (archive_entry_filetype(entry)) {
        case AE_IFREG:
            described.kind = ArchiveEntry::Kind::file;
            break;
        case AE_IFDIR:
            described.kind = ArchiveEntry::Kind::folder;
            break;
        case AE_IFLNK: {
            described.kind = ArchiveEntry::Kind::symlink;
            const char* target = archive_entry_symlink(entry);
            described.linkTarget = target ? target : "";
            break;
        }
        default:
            described.kind = ArchiveEntry::Kind::other;
    }
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > 0)
        described.size = static_cast<std::uint64_t>(archive_entry_size(entry));
    return described;
}

std::optional<timespec> timeOf(bool isSet, time_t seconds, long nanoseconds) {
    if (!isSet) return std::nullopt;
    return timespec{seconds, nanoseconds};
}

ItemTimes timesOf(archive_entry* entry) {
    return {timeOf(archive_entry_atime_is_set(entry), archive_entry_atime(entry),
                   archive_entry_atime_nsec(entry)),
            timeOf(archive_entry_mtime_is_set(entry), archive_entry_mtime(entry),
                   archive_entry_mtime_nsec(entry))};
}

// An entry as the listing found it, with what writing it takes.
struct ListedEntry {
    ArchiveEntry entry;
    mode_t mode;
    ItemTimes times;
    // Where a file's content lies among the kept contents.
    std::size_t contentStart;
    std::size_t contentSize;
};

// Every entry of an archive, with the contents of its files while they fit in the limit's
// kept bytes together (none are kept past that).
struct Listing {
    std::vector<ListedEntry> entries;
    std::string contents;
    bool keptContents = true;
    std::uint64_t declaredBytes = 0;
};

using Kind = ExtractionOutcome::Kind;

std::string tooLargeText(const ExtractionLimits& limits) {
    return "the archive expands to more than " + std::to_string(limits.maxTotalBytes) + " bytes";
}

// Reads the content of the current entry, handing each block to `take` (an outcome it answers
// ends the reading); the bytes are counted against the limit.
template <class Take>
std::optional<ExtractionOutcome> readContent(archive* reader, const ExtractionLimits& limits,
                                             std::uint64_t& read, Take&& take) {
    const void* block = nullptr;
    std::size_t size = 0;
    la_int64_t offset = 0;
    int status = ARCHIVE_OK;
    while ((status = archive_read_data_block(reader, &block, &size, &offset)) == ARCHIVE_OK) {
        read += size;
        if (read > limits.maxTotalBytes)
            return ExtractionOutcome{Kind::failed, tooLargeText(limits)};
        if (auto outcome = take(block, size, offset)) return outcome;
    }
    if (status != ARCHIVE_EOF) return ExtractionOutcome{Kind::failed, errorText(reader)};
    return std::nullopt;
}

// Lists every entry before anything is written, keeping the contents of small archives (the
// usual kind), which are then read once.
std::optional<ExtractionOutcome> list(const fs::path& archivePath, const ExtractionLimits& limits,
                                      const std::stop_token& stop, Listing& listing) {
    std::string error;
    auto reader = openArchive(archivePath, error);
    if (!reader) return ExtractionOutcome{Kind::unreadable, error};
    std::uint64_t& declared = listing.declaredBytes;
    std::uint64_t read = 0;
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader->get(), &entry)) == ARCHIVE_OK ||
           status == ARCHIVE_WARN) {
        if (stop.stop_requested()) return ExtractionOutcome{Kind::stopped, {}};
        listing.entries.push_back({describe(entry), static_cast<mode_t>(archive_entry_perm(entry)),
                                   timesOf(entry), listing.contents.size(), 0});
        const ArchiveEntry& described = listing.entries.back().entry;
        declared += described.size;
        if (listing.entries.size() > limits.maxEntries)
            return ExtractionOutcome{
                Kind::failed,
                "the archive holds more than " + std::to_string(limits.maxEntries) + " entries"};
        if (declared > limits.maxTotalBytes)
            return ExtractionOutcome{Kind::failed, "the archive would expand to more than " +
                                                       std::to_string(limits.maxTotalBytes) +
                                                       " bytes"};
        if (described.kind != ArchiveEntry::Kind::file || described.size == 0) continue;
        listing.keptContents = listing.keptContents && declared <= limits.maxKeptBytes;
        if (!listing.keptContents) {
            listing.contents = {};
            continue;
        }
        // Kept as declared: a block out of place or past the declared size is dropped, as
        // the folder drops it.
        const std::size_t start = listing.contents.size();
        listing.contents.resize(start + described.size);
        std::size_t filled = 0;
        if (auto outcome = readContent(
                reader->get(), limits, read,
                [&](const void* block, std::size_t size,
                    la_int64_t offset) -> std::optional<ExtractionOutcome> {
                    if (offset < 0 || static_cast<std::uint64_t>(offset) >= described.size)
                        return std::nullopt;
                    const auto at = static_cast<std::size_t>(offset);
                    size = std::min(size, described.size - at);
                    std::memcpy(listing.contents.data() + start + at, block, size);
                    filled = std::max(filled, at + size);
                    return std::nullopt;
                }))
            return outcome;
        listing.contents.resize(start + filled);
        listing.entries.back().contentSize = filled;
    }
    if (status != ARCHIVE_EOF) return ExtractionOutcome{Kind::unreadable, errorText(reader->get())};
    return std::nullopt;
}

// Writes one checked entry; `writeContent` hands a file's content to the folder.
template <class WriteContent>
std::optional<ExtractionOutcome> write(ExtractionFolder& target, const ListedEntry& listed,
                                       WriteContent&& writeContent) {
    const ArchiveEntry& entry = listed.entry;
    const auto components = safeEntryComponents(entry.name);
    if (components->empty()) return std::nullopt;  // the folder itself
    ExtractionFolder::Failure failure;
    switch (entry.kind) {
        case ArchiveEntry::Kind::folder:
            failure = target.makeFolder(*components, listed.mode, listed.times);
            break;
        case ArchiveEntry::Kind::symlink:
            failure = target.makeSymlink(*components, entry.linkTarget, listed.times);
            break;
        case ArchiveEntry::Kind::hardlink:
            failure = target.makeHardLink(*components, *safeEntryComponents(entry.linkTarget));
            break;
        case ArchiveEntry::Kind::file:
            failure = target.beginFile(*components, listed.mode, listed.times, entry.size);
            break;
        case ArchiveEntry::Kind::other:  // refused by the check
            return ExtractionOutcome{Kind::unsafe, entry.name};
    }
    if (failure) return ExtractionOutcome{Kind::failed, *failure};
    if (entry.kind != ArchiveEntry::Kind::file) return std::nullopt;
    if (entry.size > 0)
        if (auto outcome = writeContent()) return outcome;
    if (auto failed = target.endFile()) return ExtractionOutcome{Kind::failed, *failed};
    return std::nullopt;
}

// The writing reading: the archive read again, each entry compared with the one checked.
std::optional<ExtractionOutcome> writeAgain(const fs::path& archivePath,
                                            const ExtractionLimits& limits,
                                            const std::stop_token& stop,
                                            const std::vector<ListedEntry>& entries,
                                            ExtractionFolder& target) {
    std::string error;
    auto reader = openArchive(archivePath, error);
    if (!reader) return ExtractionOutcome{Kind::unreadable, error};
    std::uint64_t read = 0;
    archive_entry* entry = nullptr;
    for (std::size_t index = 0;; ++index) {
        const int status = archive_read_next_header(reader->get(), &entry);
        if (status == ARCHIVE_EOF) return std::nullopt;
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            return ExtractionOutcome{Kind::failed, errorText(reader->get())};
        if (stop.stop_requested()) return ExtractionOutcome{Kind::stopped, {}};
        // The entry written is the entry checked, or none at all.
        const ArchiveEntry described = describe(entry);
        if (index >= entries.size() || !(described == entries[index].entry))
            return ExtractionOutcome{Kind::unsafe, described.name};
        const auto content = [&] {
            return readContent(reader->get(), limits, read,
                               [&](const void* block, std::size_t size,
                                   la_int64_t offset) -> std::optional<ExtractionOutcome> {
                                   if (auto failed = target.writeFile(block, size, offset))
                                       return ExtractionOutcome{Kind::failed, *failed};
                                   return std::nullopt;
                               });
        };
        if (auto outcome = write(target, entries[index], content)) return outcome;
    }
}

// The refusal of an archive whose `bytes` would leave less than the reserve free.
std::optional<ExtractionOutcome> spaceFailure(const fs::path& folder, std::uint64_t bytes,
                                              const ExtractionLimits& limits) {
    const auto space = limits.diskSpace ? limits.diskSpace(folder) : std::nullopt;
    if (!space) return std::nullopt;
    const auto reserve = static_cast<std::uint64_t>(static_cast<double>(space->total) *
                                                    std::clamp(limits.minFreeShare, 0.0, 1.0));
    if (space->available >= reserve && space->available - reserve >= bytes) return std::nullopt;
    const auto percent = static_cast<int>(std::lround(limits.minFreeShare * 100));
    return ExtractionOutcome{Kind::failed, "not enough disk space: the archive expands to " +
                                               std::to_string(bytes) +
                                               " bytes, which would leave less than " +
                                               std::to_string(percent) + "% of the disk free"};
}

}  // namespace

ExtractionOutcome extractZipArchive(const fs::path& archivePath, const fs::path& folder,
                                    const ExtractionLimits& limits, std::stop_token stop) {
    Listing listing;
    if (auto outcome = list(archivePath, limits, stop, listing)) return *outcome;
    std::vector<ArchiveEntry> entries;
    entries.reserve(listing.entries.size());
    for (const ListedEntry& listed : listing.entries)
        entries.push_back(listed.entry);
    const ArchiveEntryCheck check(entries);
    for (const ArchiveEntry& entry : entries)
        if (!check.isSafe(entry)) return {Kind::unsafe, entry.name};

    if (auto full = spaceFailure(folder, listing.declaredBytes, limits)) return *full;

    std::string error;
    auto target = ExtractionFolder::open(folder, error);
    if (!target) return {Kind::failed, error};
    if (listing.keptContents) {
        for (const ListedEntry& listed : listing.entries) {
            if (stop.stop_requested()) return {Kind::stopped, {}};
            const auto content = [&]() -> std::optional<ExtractionOutcome> {
                const auto kept = std::string_view(listing.contents)
                                      .substr(listed.contentStart, listed.contentSize);
                if (auto failed = target->writeFile(kept.data(), kept.size(), 0))
                    return ExtractionOutcome{Kind::failed, *failed};
                return std::nullopt;
            };
            if (auto outcome = write(*target, listed, content)) return *outcome;
        }
    } else if (auto outcome = writeAgain(archivePath, limits, stop, listing.entries, *target)) {
        return *outcome;
    }
    if (auto failed = target->finish()) return {Kind::failed, *failed};
    return {Kind::done, {}};
}

}  // namespace qivra::plugins::files
