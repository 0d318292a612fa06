#include "engine/ActivityReportFile.h"

#include <system_error>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateFolder.h"

namespace qivra {

namespace {

std::string encoded(const LogEntry& entry) {
    // Invalid UTF-8 from a command's output is replaced, not a reason to
    // lose the whole log.
    return nlohmann::ordered_json(entry).dump(-1, ' ', false,
                                              nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

ActivityReportFile::ActivityReportFile(platform::BackgroundQueue& workers,
                                       platform::MainQueue& mainQueue,
                                       std::function<std::filesystem::path()> file)
    : mainQueue_(mainQueue), file_(std::move(file)), writes_(workers) {}

void ActivityReportFile::adopt(const std::vector<LogEntry>& entries) {
    queue({entries, Change::Kind::adopt}, {});
}

void ActivityReportFile::replace(const std::vector<LogEntry>& entries,
                                 std::function<void()> afterWrite) {
    queue({entries, Change::Kind::replace}, std::move(afterWrite));
}

void ActivityReportFile::prepend(const LogEntry& entry, std::function<void()> afterWrite) {
    queue({{entry}, Change::Kind::prepend}, std::move(afterWrite));
}

void ActivityReportFile::queue(Change change, std::function<void()> afterWrite) {
    {
        std::lock_guard lock(mutex_);
        changes_.push_back(std::move(change));
        if (afterWrite) afterWrite_.push_back(std::move(afterWrite));
        if (std::exchange(flushQueued_, true)) return;
    }
    writes_.async([this] { flush(); });
}

void ActivityReportFile::flush() {
    std::vector<Change> changes;
    std::vector<std::function<void()>> afterWrite;
    {
        std::lock_guard lock(mutex_);
        changes.swap(changes_);
        afterWrite.swap(afterWrite_);
        flushQueued_ = false;
    }
    bool write = false;
    for (auto& change : changes) {
        if (change.kind == Change::Kind::prepend) {
            encoded_.push_front(encoded(change.entries.front()));
        } else {
            encoded_.clear();
            for (const auto& entry : change.entries)
                encoded_.push_back(encoded(entry));
        }
        write = write || change.kind != Change::Kind::adopt;
    }
    if (write) {
        std::size_t size = 2 + encoded_.size();
        for (const auto& entry : encoded_)
            size += entry.size();
        std::string bytes;
        bytes.reserve(size);
        bytes += '[';
        for (const auto& entry : encoded_) {
            if (bytes.size() > 1) bytes += ',';
            bytes += entry;
        }
        bytes += ']';
        const std::filesystem::path file = file_();
        platform::createPrivateFolders(file.parent_path());  // a failure shows in the write
        try {
            platform::writeFileAtomically(file, bytes);
        } catch (const std::exception&) {
            // Memory keeps the list; the next successful write brings the file up to date.
        }
    }
    for (auto& callback : afterWrite)
        mainQueue_.post(std::move(callback));
}

}  // namespace qivra
