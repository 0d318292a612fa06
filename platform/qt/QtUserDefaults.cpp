#include "platform/qt/QtUserDefaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSettings>
#include <QString>
#include <cerrno>
#include <system_error>

#include "platform/files/PrivateFolder.h"
#include "platform/files/WriteAccess.h"
#include "platform/log/SystemLog.h"

namespace qivra::platform {

namespace {

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString pathText(const std::filesystem::path& file) {
    return QString::fromStdString(file.string());
}

// QSettings would make a missing folder and file with the umask's modes; it
// keeps the mode of a file it replaces, so a new one is made private first.
// What stopped the folder, if anything: the cause a write then meets.
std::error_code makePrivateFile(const std::filesystem::path& file) {
    if (const auto error = createPrivateFolders(file.parent_path())) return error;
    const int made =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (made >= 0) ::close(made);
    return {};
}

// Why QSettings could not write `file`, which it does not say: what stops a
// new file in its folder (no access, a full disk), else what stops writing
// the file itself.
std::string failureCause(const std::filesystem::path& file, QSettings::Status status) {
    if (const auto error = writeAccessFailure(file.parent_path())) return error.message();
    if (::access(file.c_str(), W_OK) != 0)
        return std::error_code(errno, std::generic_category()).message();
    return status == QSettings::FormatError ? "the file does not read" : "the write failed";
}

}  // namespace

QtUserDefaults::QtUserDefaults(const std::filesystem::path& file) : file_(file) {
    // A folder that cannot be made is told by the first write.
    makePrivateFile(file);
    const QSettings settings(pathText(file), QSettings::IniFormat);
    for (const QString& key : settings.allKeys())
        values_.emplace(key.toStdString(), settings.value(key).toString().toStdString());
}

QtUserDefaults::~QtUserDefaults() = default;

std::filesystem::path QtUserDefaults::fileIn(const AppPaths& paths) {
    return paths.settingsFolder() / "QivraPro.conf";
}

std::optional<nlohmann::json> QtUserDefaults::storedValue(std::string_view key) const {
    const auto stored = values_.find(key);
    if (stored == values_.end()) return std::nullopt;
    // A value edited by hand into something that is not JSON reads as text.
    auto parsed = nlohmann::json::parse(stored->second, nullptr, false);
    if (parsed.is_discarded()) return nlohmann::json(stored->second);
    return parsed;
}

void QtUserDefaults::storeValue(std::string_view key, const nlohmann::json& value) {
    std::string text = value.dump();
    values_.insert_or_assign(std::string(key), text);
    queue(std::string(key), std::move(text));
}

void QtUserDefaults::removeValue(std::string_view key) {
    if (const auto stored = values_.find(key); stored != values_.end()) values_.erase(stored);
    queue(std::string(key), std::nullopt);
}

void QtUserDefaults::queue(std::string key, std::optional<std::string> text) {
    // The writer that ended before, joined once the lock is let go.
    std::jthread ended;
    {
        std::lock_guard lock(pendingMutex_);
        pending_.insert_or_assign(std::move(key), std::move(text));
        ++changesQueued_;
        if (!writing_) {
            writing_ = true;
            ended = std::exchange(
                writer_, std::jthread([this](std::stop_token stop) { writeChanges(stop); }));
        }
    }
    pendingChanged_.notify_one();
}

void QtUserDefaults::writeChanges(const std::stop_token& stop) {
    std::unique_lock lock(pendingMutex_);
    // A stop still writes what is pending.
    while (!pending_.empty()) {
        Changes changes = std::exchange(pending_, {});
        lock.unlock();
        const auto failure = write(changes);
        writeFinished(failure);
        lock.lock();
        if (!failure) continue;
        // Kept for the next write; a change made meanwhile is newer.
        pending_.merge(changes);
        if (stop.stop_requested()) {
            // A stop that came while a write failed gets one last try at all
            // that is pending: the cause may be gone, as when a change came.
            Changes last = std::exchange(pending_, {});
            lock.unlock();
            writeFinished(write(last));
            lock.lock();
            break;
        }
        const auto seen = changesQueued_;
        pendingChanged_.wait_for(lock, stop, retryDelay,
                                 [this, seen] { return changesQueued_ != seen; });
    }
    writing_ = false;
}

std::optional<std::string> QtUserDefaults::write(const Changes& changes) const {
    // A folder that cannot be made is the cause, told as met: looked at
    // again after a failed write, it may have changed meanwhile.
    if (const auto error = makePrivateFile(file_)) return failed(error.message());
    // Made and dropped on this thread, so it never shares a thread with
    // another QSettings of the file.
    QSettings settings(pathText(file_), QSettings::IniFormat);
    for (const auto& [key, text] : changes) {
        if (text)
            settings.setValue(toQString(key), toQString(*text));
        else
            settings.remove(toQString(key));
    }
    settings.sync();
    if (settings.status() == QSettings::NoError) return std::nullopt;
    return failed(failureCause(file_, settings.status()));
}

std::string QtUserDefaults::failed(const std::string& cause) const {
    std::string failure =
        "Could not write the settings file " + file_.string() + ": " + cause + ".";
    systemLog("[Settings] " + failure);
    return failure;
}

std::unique_ptr<UserDefaults> makeUserDefaults(Backend backend, const AppPaths& paths) {
    if (backend == Backend::Simulated) return std::make_unique<InMemoryUserDefaults>();
    return std::make_unique<QtUserDefaults>(QtUserDefaults::fileIn(paths));
}

}  // namespace qivra::platform
