#include "platform/linux/JournalLogStore.h"

#include <systemd/sd-journal.h>

#include <cstring>
#include <memory>
#include <string_view>

namespace qivra::platform {

namespace {

struct JournalCloser {
    void operator()(sd_journal* journal) const { sd_journal_close(journal); }
};
using Journal = std::unique_ptr<sd_journal, JournalCloser>;

std::optional<std::string> field(sd_journal* journal, const char* name) {
    const void* data = nullptr;
    std::size_t length = 0;
    if (sd_journal_get_data(journal, name, &data, &length) < 0) return std::nullopt;
    const std::string_view text(static_cast<const char*>(data), length);
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return std::string(text.substr(equals + 1));
}

std::string either(sd_journal* journal, const char* first, const char* second) {
    if (auto value = field(journal, first)) return *value;
    return field(journal, second).value_or("");
}

int levelOf(const std::optional<std::string>& priority) {
    if (!priority || priority->size() != 1 || (*priority)[0] < '0' || (*priority)[0] > '7')
        return 0;
    static const int levels[] = {5, 5, 5, 4, 4, 3, 2, 1};
    return levels[(*priority)[0] - '0'];
}

// Entries whose field `first` or `second` is `value` (a superset of what the
// caller wants: it checks every entry again).
void addMatch(sd_journal* journal, const char* first, const char* second,
              const std::string& value) {
    for (const char* name : {first, second}) {
        const auto text = std::string(name) + "=" + value;
        sd_journal_add_match(journal, text.data(), text.size());
        sd_journal_add_disjunction(journal);
    }
}

}  // namespace

std::optional<LogStoreFailure> JournalLogStore::read(
    TimePoint since, const LogMatch& match, const std::function<bool(const LogEntry&)>& visit) {
    sd_journal* opened = nullptr;
    const int status = folder_ ? sd_journal_open_directory(&opened, folder_->c_str(), 0)
                               : sd_journal_open(&opened, SD_JOURNAL_LOCAL_ONLY);
    if (status < 0) return LogStoreFailure{true, std::strerror(-status)};
    const Journal journal(opened);
    if (match.process)
        addMatch(opened, "_COMM", "SYSLOG_IDENTIFIER", *match.process);
    else if (match.subsystem)
        addMatch(opened, "_SYSTEMD_USER_UNIT", "_SYSTEMD_UNIT", *match.subsystem);
    const auto sinceMicros =
        std::chrono::duration_cast<std::chrono::microseconds>(since.time_since_epoch()).count();
    if (const int seek = sd_journal_seek_realtime_usec(
            opened, static_cast<std::uint64_t>(std::max<std::int64_t>(sinceMicros, 0)));
        seek < 0)
        return LogStoreFailure{false, std::strerror(-seek)};
    for (;;) {
        const int next = sd_journal_next(opened);
        if (next < 0) return LogStoreFailure{false, std::strerror(-next)};
        if (next == 0) return std::nullopt;
        std::uint64_t micros = 0;
        sd_journal_get_realtime_usec(opened, &micros);
        if (static_cast<std::int64_t>(micros) < sinceMicros) continue;
        LogEntry entry{
            TimePoint(std::chrono::duration_cast<Duration>(std::chrono::microseconds(micros))),
            either(opened, "_COMM", "SYSLOG_IDENTIFIER"),
            either(opened, "_SYSTEMD_USER_UNIT", "_SYSTEMD_UNIT"),
            either(opened, "GLIB_DOMAIN", "QT_CATEGORY"),
            levelOf(field(opened, "PRIORITY")),
            field(opened, "MESSAGE").value_or("")};
        if (!visit(entry)) return std::nullopt;
    }
}

}  // namespace qivra::platform
