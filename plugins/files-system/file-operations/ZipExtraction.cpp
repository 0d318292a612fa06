#include "plugins/files-system/file-operations/ZipExtraction.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <vector>

#include "plugins/files-system/file-operations/ArchiveEntryCheck.h"

namespace qivra::plugins::files {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t blockSize = 64 * 1024;

struct ReaderDeleter {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
struct WriterDeleter {
    void operator()(archive* writer) const { archive_write_free(writer); }
};
using Reader = std::unique_ptr<archive, ReaderDeleter>;
using Writer = std::unique_ptr<archive, WriterDeleter>;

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

std::string joined(const fs::path& folder, const std::vector<std::string>& components) {
    fs::path place = folder;
    for (const std::string& component : components)
        place /= component;
    return place.string();
}

}  // namespace

ExtractionOutcome extractZipArchive(const fs::path& archivePath, const fs::path& folder,
                                    const ExtractionLimits& limits, std::stop_token stop) {
    using Kind = ExtractionOutcome::Kind;
    std::string error;
    // Libarchive refuses to write through any link on the way, so the
    // folder is named by its real path.
    std::error_code resolving;
    const fs::path base = fs::canonical(folder, resolving);
    if (resolving) return {Kind::failed, resolving.message()};

    // The listing: every entry, checked before anything is written.
    std::vector<ArchiveEntry> entries;
    {
        auto reader = openArchive(archivePath, error);
        if (!reader) return {Kind::unreadable, error};
        std::uint64_t declared = 0;
        archive_entry* entry = nullptr;
        int status = ARCHIVE_OK;
        while ((status = archive_read_next_header(reader->get(), &entry)) == ARCHIVE_OK ||
               status == ARCHIVE_WARN) {
            if (stop.stop_requested()) return {Kind::stopped, {}};
            entries.push_back(describe(entry));
            declared += entries.back().size;
            if (entries.size() > limits.maxEntries)
                return {Kind::failed, "the archive holds more than " +
                                          std::to_string(limits.maxEntries) + " entries"};
            if (declared > limits.maxTotalBytes)
                return {Kind::failed, "the archive would expand to more than " +
                                          std::to_string(limits.maxTotalBytes) + " bytes"};
        }
        if (status != ARCHIVE_EOF) return {Kind::unreadable, errorText(reader->get())};
    }
    const ArchiveEntryCheck check(entries);
    for (const ArchiveEntry& entry : entries)
        if (!check.isSafe(entry)) return {Kind::unsafe, entry.name};

    auto reader = openArchive(archivePath, error);
    if (!reader) return {Kind::unreadable, error};
    Writer writer(archive_write_disk_new());
    archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM |
                                                     ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                     ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    std::uint64_t written = 0;
    archive_entry* entry = nullptr;
    for (std::size_t index = 0;; ++index) {
        const int status = archive_read_next_header(reader->get(), &entry);
        if (status == ARCHIVE_EOF) break;
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            return {Kind::failed, errorText(reader->get())};
        if (stop.stop_requested()) return {Kind::stopped, {}};
        // The entry written is the entry checked, or none at all.
        const ArchiveEntry described = describe(entry);
        if (index >= entries.size() || !(described == entries[index]))
            return {Kind::unsafe, described.name};
        const auto components = safeEntryComponents(described.name);
        if (components->empty()) continue;  // the folder itself
        archive_entry_set_pathname(entry, joined(base, *components).c_str());
        if (described.kind == ArchiveEntry::Kind::hardlink)
            archive_entry_set_hardlink(
                entry, joined(base, *safeEntryComponents(described.linkTarget)).c_str());
        if (archive_write_header(writer.get(), entry) < ARCHIVE_WARN)
            return {Kind::failed, errorText(writer.get())};
        if (archive_entry_size(entry) > 0) {
            const void* block = nullptr;
            std::size_t size = 0;
            la_int64_t offset = 0;
            int read = ARCHIVE_OK;
            while ((read = archive_read_data_block(reader->get(), &block, &size, &offset)) ==
                   ARCHIVE_OK) {
                written += size;
                if (written > limits.maxTotalBytes)
                    return {Kind::failed, "the archive expands to more than " +
                                              std::to_string(limits.maxTotalBytes) + " bytes"};
                if (archive_write_data_block(writer.get(), block, size, offset) < ARCHIVE_WARN)
                    return {Kind::failed, errorText(writer.get())};
            }
            if (read != ARCHIVE_EOF) return {Kind::failed, errorText(reader->get())};
        }
        if (archive_write_finish_entry(writer.get()) < ARCHIVE_WARN)
            return {Kind::failed, errorText(writer.get())};
    }
    if (archive_write_close(writer.get()) < ARCHIVE_WARN)
        return {Kind::failed, errorText(writer.get())};
    return {Kind::done, {}};
}

}  // namespace qivra::plugins::files
