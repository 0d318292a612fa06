#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/Backend.h"
#include "platform/paths/AppPaths.h"
#include "platform/settings/UserDefaults.h"

namespace qivra::platform {

// User defaults in a QSettings file. Each value is kept as its JSON text, so
// its type survives the INI format (which reads every value back as text).
// The file is read once; reads are answered from memory, and changes reach
// the file on a writer thread of the object's own, each write taking every
// change made since the last one (a burst of changes costs one write, and
// the caller never waits for the disk). The thread runs only while changes
// wait: the first change starts it and it ends once the file holds them all. The folder is made
// 0700 and a new file 0600 before anything is written; an existing file keeps its mode. A write
// that fails is told (writeFinished) and its changes stay pending, tried again with the next change
// or after `retryDelay`. The destructor writes what is still pending. Any thread.
class QtUserDefaults final : public UserDefaults {
public:
    static constexpr std::chrono::seconds retryDelay{30};

    explicit QtUserDefaults(const std::filesystem::path& file);
    ~QtUserDefaults() override;

    // The settings file of `paths`: "QivraPro.conf" in the settings folder.
    static std::filesystem::path fileIn(const AppPaths& paths);

protected:
    std::optional<nlohmann::json> storedValue(std::string_view key) const override;
    void storeValue(std::string_view key, const nlohmann::json& value) override;
    void removeValue(std::string_view key) override;

private:
    // A key's new JSON text, or nothing for a removed key.
    using Changes = std::map<std::string, std::optional<std::string>>;

    void queue(std::string key, std::optional<std::string> text);
    void writeChanges(const std::stop_token& stop);
    // Nothing when the file holds the changes, else why not.
    std::optional<std::string> write(const Changes& changes) const;
    // The failure text for `cause`, also put in the system log.
    std::string failed(const std::string& cause) const;

    const std::filesystem::path file_;
    // The values as this process last set them (guarded by the base's lock).
    std::map<std::string, std::string, std::less<>> values_;
    std::mutex pendingMutex_;
    std::condition_variable_any pendingChanged_;
    Changes pending_;
    std::uint64_t changesQueued_ = 0;  // counts queue() calls, so a retry waits for a new one
    bool writing_ = false;             // whether `writer_` runs (it clears this as it ends)
    std::jthread writer_;              // last: it stops and writes before the rest goes
};

// The user defaults of `backend`: in memory for the simulated platform,
// QSettings under `paths` for Linux.
std::unique_ptr<UserDefaults> makeUserDefaults(Backend backend, const AppPaths& paths);

}  // namespace qivra::platform
