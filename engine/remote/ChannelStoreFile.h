#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "models/channels/ChannelStore.h"

namespace qivra {

// ChannelStore.json as read and written. Reading takes untrusted bytes:
// anything too large, not JSON or not a whole valid store gives nothing
// (the caller then uses the defaults as a whole).
struct ChannelStoreFile {
    static constexpr std::size_t maxBytes = 1024 * 1024;

    static std::optional<ChannelStore> decode(std::string_view bytes);
    // Pretty-printed with sorted keys.
    static std::string encode(const ChannelStore& store);
    // The stored settings, or the defaults when the file is missing or bad.
    static ChannelStore load(const std::filesystem::path& file);
    // Atomically, mode 0600 from the start; throws std::system_error.
    static void save(const std::filesystem::path& file, const ChannelStore& store);
};

}  // namespace qivra
