#include "engine/ActivityLog.h"

#include <system_error>

#include "engine/ReportRetention.h"
#include "models/json/Coding.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateFolder.h"

namespace qivra {

ActivityLog::ActivityLog(Dependencies dependencies, const Signal<>& objectWillChange)
    : dependencies_(std::move(dependencies)),
      entries_(objectWillChange),
      self_(std::make_shared<ActivityLog*>(this)) {}

void ActivityLog::load() {
    std::vector<LogEntry> loaded;
    if (const auto bytes = platform::readWholeFile(fileURL())) {
        try {
            loaded = coding::decodeValue<std::vector<LogEntry>>(Json::parse(*bytes));
        } catch (const std::exception&) {
            loaded.clear();  // one bad entry empties the log; the file stays as it is
        }
    }
    const std::size_t before = loaded.size();
    entries_.set(applyReportRetention(std::move(loaded), dependencies_.retentionDays(),
                                      dependencies_.clock.now()));
    if (entries_->size() < before) write();
}

void ActivityLog::append(std::string shortcutName, std::string message, bool isError,
                         std::function<void()> afterWrite) {
    LogEntry entry{platform::Uuid::random(), dependencies_.clock.now(), std::move(shortcutName),
                   std::move(message), isError};
    std::weak_ptr<ActivityLog*> weak = self_;
    dependencies_.mainQueue.post(
        [weak, entry = std::move(entry), afterWrite = std::move(afterWrite)]() mutable {
            auto self = weak.lock();
            if (!self) return;
            (*self)->insert(std::move(entry));
            if (afterWrite) afterWrite();
        });
}

void ActivityLog::insert(LogEntry entry) {
    entries_.edit(
        [&](std::vector<LogEntry>& list) { list.insert(list.begin(), std::move(entry)); });
    entries_.set(applyReportRetention(entries_.value(), dependencies_.retentionDays(),
                                      dependencies_.clock.now()));
    write();
}

void ActivityLog::applyRetention() {
    std::weak_ptr<ActivityLog*> weak = self_;
    auto body = [weak] {
        auto self = weak.lock();
        if (!self) return;
        ActivityLog& log = **self;
        auto kept = applyReportRetention(log.value(), log.dependencies_.retentionDays(),
                                         log.dependencies_.clock.now());
        if (kept.size() >= log.value().size()) return;
        log.entries_.set(std::move(kept));
        log.write();
    };
    dependencies_.mainQueue.runOnMain(body);
}

void ActivityLog::write() const {
    platform::createPrivateFolders(dependencies_.folder());  // a failure shows in the write
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& entry : entries_.value())
        list.push_back(entry);
    try {
        // Invalid UTF-8 from a command's output is replaced, not a reason to
        // lose the whole log.
        platform::writeFileAtomically(
            fileURL(), list.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    } catch (const std::exception&) {
        // Memory keeps the list; the next successful write brings the file up to date.
    }
}

}  // namespace qivra
