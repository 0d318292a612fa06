#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/time/Clock.h"

namespace qivra {

// The engine's diagnostic log: one time-stamped line per call, secrets
// masked, and the file moved aside once it grows past about 2 MB so a support
// case can be read without the system journal. Each file stays open between
// lines (a line costs one append, no open or close), and is opened again
// when it was moved or removed under the log. The masking helpers are the
// one vocabulary wherever command parameters are logged or shown.
class DebugLog {
public:
    // The only file name the product writes to.
    static constexpr std::string_view defaultFileName = "qivra_debug.log";
    // A file larger than this is moved to its rotated name before a write.
    static constexpr std::uintmax_t rotationSize = 2'000'000;

    DebugLog(std::filesystem::path folder, const platform::Clock& clock);
    ~DebugLog();
    DebugLog(const DebugLog&) = delete;
    DebugLog& operator=(const DebugLog&) = delete;

    // Appends "[<UTC time>] <masked message>\n". Never fails towards the
    // caller; writers on any thread are serialised, so no line is lost or torn.
    // A line that cannot be written (no access, a full disk) is told to the
    // system log, once for each cause in a row.
    void write(std::string_view message, std::string_view fileName = defaultFileName);

    const std::filesystem::path& folder() const { return folder_; }
    // "qivra_debug.log" → "qivra_debug.old.log".
    static std::filesystem::path rotatedPath(const std::filesystem::path& file);

    // The text with the values of secret-looking keys and bearer tokens masked.
    static std::string redactSecrets(std::string_view text);
    // True when the lower-cased key contains one of the secret words.
    static bool isSensitiveKey(std::string_view key);
    // The masked form of one value: empty stays empty, up to 7 characters
    // become 3-7 bullets, longer ones keep their first and last two.
    static std::string mask(std::string_view value);

private:
    // The open descriptor for `file`, rotated first when it is too large;
    // -1 when it cannot be opened. With mutex_ held.
    int openFile(const std::filesystem::path& file);
    // Tells the system log of a failure (an errno) unlike the last write's,
    // 0 for a write that worked. With mutex_ held.
    void noteOutcome(const std::filesystem::path& file, int failure);

    const std::filesystem::path folder_;
    const platform::Clock& clock_;
    std::mutex mutex_;
    std::map<std::filesystem::path, int> open_;
    int lastFailure_ = 0;
};

}  // namespace qivra
