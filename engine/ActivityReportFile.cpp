#include "engine/ActivityReportFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "engine/ReportRetention.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/BoundedRead.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/KeepAside.h"
#include "platform/files/PrivateFolder.h"

namespace qivra {

namespace {

// Larger files are kept aside whole rather than read.
constexpr std::size_t maxFileBytes = std::size_t{1} << 30;
// How much of the file's end is searched for the closing bracket.
constexpr std::size_t tailBytes = 4096;

[[noreturn]] void throwErrno(const std::filesystem::path& file, const char* what) {
    throw std::system_error(errno, std::generic_category(), what + (" " + file.string()));
}

void writeAllAt(int fd, std::string_view bytes, off_t at, const std::filesystem::path& file) {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (written < 0) {
            if (errno == EINTR) continue;
            throwErrno(file, "Cannot write");
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        at += written;
    }
}

// Writes `lines` (oldest first) into the array in `file` after its last
// entry, moving the closing bracket behind them. False, writing nothing, when
// the file is missing or does not end in a closing bracket. On a failed write
// the file is put back as it was.
bool appendBeforeClosingBracket(const std::filesystem::path& file,
                                const std::vector<std::string>& lines) {
    const platform::FileDescriptor fd(::open(file.c_str(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return false;
        throwErrno(file, "Cannot open");
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) throwErrno(file, "Cannot read");
    if (!S_ISREG(status.st_mode)) return false;
    const auto size = static_cast<std::size_t>(status.st_size);
    const std::size_t tailStart = size > tailBytes ? size - tailBytes : 0;
    std::string tail(size - tailStart, '\0');
    if (::pread(fd.get(), tail.data(), tail.size(), static_cast<off_t>(tailStart)) !=
        static_cast<ssize_t>(tail.size()))
        throwErrno(file, "Cannot read");
    const auto point = appendPoint(tail);
    if (!point) return false;
    const std::string bytes = appendedBytes(*point, lines);
    const auto at = static_cast<off_t>(tailStart + point->offset);
    try {
        writeAllAt(fd.get(), bytes, at, file);
    } catch (const std::system_error&) {
        // The old end fits where it was: putting it back needs no new space.
        const std::string_view oldEnd = std::string_view(tail).substr(point->offset);
        static_cast<void>(::pwrite(fd.get(), oldEnd.data(), oldEnd.size(), at));
        static_cast<void>(::ftruncate(fd.get(), static_cast<off_t>(size)));
        throw;
    }
    return true;
}

ActivityReportContent readContent(const std::filesystem::path& file) {
    auto read = platform::readFileUpTo(file, maxFileBytes);
    switch (read.status) {
        case platform::BoundedRead::Status::ok:
            return readActivityReport(read.bytes);
        case platform::BoundedRead::Status::missing:
            return {};
        case platform::BoundedRead::Status::tooLarge: {
            ActivityReportContent whole;
            whole.skipped = 1;
            whole.damaged = true;
            return whole;
        }
        case platform::BoundedRead::Status::unreadable:
            break;
    }
    // Never replaced with less than it holds.
    throw std::system_error(EACCES, std::generic_category(), "Cannot read " + file.string());
}

}  // namespace

ActivityReportFile::ActivityReportFile(Dependencies dependencies)
    : deps_(std::move(dependencies)), writes_(deps_.workers) {}

void ActivityReportFile::load(std::optional<platform::TimePoint> threshold,
                              std::function<void(Loaded)> loaded) {
    writes_.async([this, threshold, loaded = std::move(loaded)]() mutable {
        ActivityReportContent content;
        std::optional<Outcome> outcome;
        const auto file = deps_.file();
        try {
            content = readContent(file);
        } catch (const std::system_error& error) {
            rewriteFirst_ = true;
            outcome = Outcome{error.what(), {}};
        }
        onDisk_ = content.entries.size();
        rewriteFirst_ = rewriteFirst_ || content.damaged || content.newestFirst;
        if (prune(content.entries, threshold) > 0) {
            try {
                outcome = rewrite(file, content);
            } catch (const std::exception& error) {
                outcome = Outcome{error.what(), {}};
                pruneDue_ = true;
                threshold_ = threshold;
            }
        }
        deps_.mainQueue.post(
            [loaded = std::move(loaded),
             result = Loaded{std::move(content.entries), content.skipped}]() mutable {
                loaded(std::move(result));
            });
        if (outcome) report(std::move(*outcome));
    });
}

void ActivityReportFile::append(const LogEntry& entry, std::function<void()> afterWrite) {
    std::string line = encodedLine(entry);
    queue([&](Queued& queued) {
        queued.lines.push_back(std::move(line));
        if (afterWrite) queued.afterWrite.push_back(std::move(afterWrite));
    });
}

void ActivityReportFile::pruneBefore(std::optional<platform::TimePoint> threshold) {
    queue([&](Queued& queued) {
        queued.prune = true;
        queued.threshold = threshold;
    });
}

void ActivityReportFile::retry() {
    queue([](Queued&) {});
}

void ActivityReportFile::queue(const std::function<void(Queued&)>& change) {
    {
        std::lock_guard lock(mutex_);
        change(queued_);
        if (std::exchange(flushQueued_, true)) return;
    }
    writes_.async([this] { flush(); });
}

void ActivityReportFile::flush() {
    Queued queued;
    {
        std::lock_guard lock(mutex_);
        queued = std::exchange(queued_, {});
        flushQueued_ = false;
    }
    for (auto& line : queued.lines)
        unwritten_.push_back(std::move(line));
    if (queued.prune) {
        pruneDue_ = true;
        threshold_ = queued.threshold;
    }
    if (!unwritten_.empty() || pruneDue_) {
        Outcome outcome;
        try {
            const auto file = deps_.file();
            platform::createPrivateFolders(file.parent_path());  // a failure shows in the write
            if (!pruneDue_ && !rewriteFirst_ && onDisk_ + unwritten_.size() <= overCapLimit() &&
                appendBeforeClosingBracket(file, unwritten_)) {
                onDisk_ += unwritten_.size();
                unwritten_.clear();
            } else {
                auto content = readContent(file);
                prune(content.entries, threshold_);
                outcome = rewrite(file, content);
            }
        } catch (const std::exception& error) {
            outcome.failure = error.what();
        }
        report(std::move(outcome));
    }
    for (auto& callback : queued.afterWrite)
        deps_.mainQueue.post(std::move(callback));
}

std::size_t ActivityReportFile::prune(LogEntries& entries,
                                      std::optional<platform::TimePoint> threshold) const {
    const std::size_t before = entries.size();
    eraseBefore(entries, threshold);
    if (entries.size() > deps_.maxEntries) entries.resize(deps_.maxEntries);
    return before - entries.size();
}

ActivityReportFile::Outcome ActivityReportFile::rewrite(const std::filesystem::path& file,
                                                        const ActivityReportContent& content) {
    const auto& entries = content.entries;
    const std::size_t fresh = std::min(unwritten_.size(), deps_.maxEntries);
    const std::size_t keep = std::min(deps_.maxEntries - fresh, entries.size());
    std::vector<std::string> lines;
    lines.reserve(keep + fresh);
    for (std::size_t i = keep; i-- > 0;)
        lines.push_back(encodedLine(entries[i]));
    lines.insert(lines.end(), unwritten_.end() - static_cast<std::ptrdiff_t>(fresh),
                 unwritten_.end());
    const std::string bytes = fileOfLines(lines);

    Outcome outcome;
    if (content.holdsUnreadable())
        outcome.keptAside = platform::keepAside(file, deps_.clock.now(), "unreadable");
    try {
        platform::writeFileAtomically(file, bytes);
    } catch (const std::exception&) {
        if (outcome.keptAside) std::rename(outcome.keptAside->c_str(), file.c_str());
        throw;
    }
    onDisk_ = keep + fresh;
    rewriteFirst_ = false;
    pruneDue_ = false;
    unwritten_.clear();
    return outcome;
}

void ActivityReportFile::report(Outcome outcome) {
    if (!deps_.written) return;
    deps_.mainQueue.post(
        [written = deps_.written, outcome = std::move(outcome)] { written(outcome); });
}

}  // namespace qivra
