#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "models/channels/ChannelStore.h"
#include "platform/time/Clock.h"

namespace qivra {

// ChannelStore.json as read and written. Reading takes untrusted bytes:
// anything too large, not JSON or not a whole valid store does not decode
// (the caller then uses the defaults as a whole).
struct ChannelStoreFile {
    static constexpr std::size_t maxBytes = 1024 * 1024;

    // Throws DecodingError saying what does not read, never the file's text.
    static ChannelStore decode(std::string_view bytes);
    // Pretty-printed with sorted keys.
    static std::string encode(const ChannelStore& store);

    struct Loaded {
        ChannelStore store;
        // For the log: the file that did not decode, where it was kept and why.
        std::optional<std::string> keptAside;
    };
    // The stored settings, or the defaults when the file is missing. A file
    // that does not decode is kept aside first, so no save replaces it.
    static Loaded load(const std::filesystem::path& file, platform::TimePoint now);
    // Atomically, mode 0600 from the start; throws std::system_error.
    static void save(const std::filesystem::path& file, const ChannelStore& store);
};

}  // namespace qivra
