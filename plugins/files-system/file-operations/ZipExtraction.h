#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

#include "platform/files/DiskSpace.h"

namespace qivra::plugins::files {

// What one archive may bring: beyond these the extraction stops.
struct ExtractionLimits {
    std::uint64_t maxEntries = 1'000'000;
    std::uint64_t maxTotalBytes = std::uint64_t{64} << 30;
    // Contents of up to this many bytes in all are kept from the listing;
    // larger archives are read a second time.
    std::uint64_t maxKeptBytes = 16 * 1024 * 1024;
    // Nothing is written when the archive would leave less than this share
    // of the disk free.
    double minFreeShare = 0.05;
    // The space of the file system holding the folder; nothing when unknown,
    // which stops nothing.
    std::function<std::optional<platform::DiskSpace>(const std::filesystem::path& folder)>
        diskSpace = platform::diskSpaceOf;
};

struct ExtractionOutcome {
    enum class Kind { done, unreadable, unsafe, failed, stopped };
    Kind kind = Kind::done;
    // The library's error text; for `unsafe` the entry's name as stored.
    std::string detail;
};

// Expands the zip archive `archive` into the existing folder `folder`
// (existing files are replaced) with libarchive. A first reading lists
// every entry and checks it (ArchiveEntryCheck, the declared sizes against
// `limits`): one unsafe entry and nothing is written. Small contents are
// kept from that reading; larger archives are read again, each entry
// compared with the one checked. ExtractionFolder writes them and
// never follows a link on the way, with the modes stored narrowed by the
// umask and never writable by group or others. The bytes read are counted,
// so an entry that lies about its size stops the extraction once the limit
// is passed (what was written stays). No file is written past its declared
// size, so an archive whose declared sizes would leave less than
// `limits.minFreeShare` of the disk free is refused before anything is
// written.
ExtractionOutcome extractZipArchive(const std::filesystem::path& archive,
                                    const std::filesystem::path& folder,
                                    const ExtractionLimits& limits = {}, std::stop_token stop = {});

}  // namespace qivra::plugins::files
