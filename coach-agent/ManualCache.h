#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings/UserDefaults.h"
#include "platform/time/Clock.h"

namespace qivra {

// The last product manual loaded, kept in the coach's cache folder for runs
// where no manual can be found. Housekeeping failures are ignored. Main thread.
class ManualCache {
public:
    static constexpr std::string_view versionKey = "coach-manual-version";
    static constexpr std::string_view currentVersion = "2026-06-setup-guides";
    static constexpr const char* cacheFileName = "qivra-manual-cache.txt";
    static constexpr const char* timestampFileName = "qivra-manual-cache-timestamp.txt";
    // A cached text of no more than this many characters is not used.
    static constexpr std::size_t minimumCharacters = 201;

    ManualCache(std::filesystem::path folder, platform::UserDefaults& defaults,
                const platform::Clock& clock)
        : folder_(std::move(folder)), defaults_(defaults), clock_(clock) {}

    // Writes the text and the time, then marks the cache current.
    void write(const std::string& text);
    // The cached text when it has at least 201 characters.
    std::optional<std::string> read() const;
    void clear();
    // Whether the version key holds the current version.
    bool isVersionCurrent() const;

private:
    std::filesystem::path folder_;
    platform::UserDefaults& defaults_;
    const platform::Clock& clock_;
};

}  // namespace qivra
