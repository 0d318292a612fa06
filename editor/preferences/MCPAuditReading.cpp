#include "editor/preferences/MCPAuditReading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "models/json/Coding.h"
#include "models/json/Iso8601.h"
#include "platform/files/FileDescriptor.h"

namespace qivra::editor {

namespace {

// The length of the line break that ends at text[i], or 0.
std::size_t auditBreakEndingAt(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    switch (byte(i)) {
        case '\n':
        case '\r':
        case '\v':
        case '\f':
            return 1;
        case 0x85:  // U+0085
            return i >= 1 && byte(i - 1) == 0xC2 ? 2 : 0;
        case 0xA8:  // U+2028
        case 0xA9:  // U+2029
            return i >= 2 && byte(i - 1) == 0x80 && byte(i - 2) == 0xE2 ? 3 : 0;
        default:
            return 0;
    }
}

// The members of one line that the view reads, gathered as the parser
// meets them, without building the document: only the top-level object's
// "tool", "decision", "code", "ts", "agent" (strings) and "args" (an array
// of strings). A later member of the same name replaces an earlier one, as
// in a parsed document; anything nested deeper is passed over.
class AuditLineReader final : public nlohmann::json_sax<Json> {
public:
    std::optional<std::string> tool, decision, code, ts, agent;
    std::optional<std::vector<std::string>> args;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool string(string_t& text) override {
        if (depth_ == 2 && inArgs_) {
            if (args) args->push_back(std::move(text));
            return true;
        }
        if (depth_ != 1) return depth_ > 0;
        if (auto* field = fieldOf(key_)) *field = std::move(text);
        return true;
    }
    bool start_object(std::size_t) override { return open(); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override {
        if (depth_ == 0) return false;  // a line that is an array
        const bool argsList = depth_ == 1 && key_ == "args";
        open();
        if (argsList) {
            args.emplace();
            inArgs_ = true;
        }
        return true;
    }
    bool end_array() override {
        if (depth_ == 2) inArgs_ = false;
        return close();
    }
    bool key(string_t& name) override {
        if (depth_ != 1) return true;
        key_ = std::move(name);
        if (auto* field = fieldOf(key_)) field->reset();
        if (key_ == "args") args.reset();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

    // Whether the line was an object.
    bool wasObject() const { return sawObject_; }

private:
    std::optional<std::string>* fieldOf(const std::string& name) {
        if (name == "tool") return &tool;
        if (name == "decision") return &decision;
        if (name == "code") return &code;
        if (name == "ts") return &ts;
        if (name == "agent") return &agent;
        return nullptr;
    }
    // A value that is no string: at the top it is not an object; inside
    // "args" it spoils the list.
    bool value() {
        if (depth_ == 2 && inArgs_) args.reset();
        return depth_ > 0;
    }
    bool open() {
        if (depth_ == 0) {
            if (sawObject_) return false;
            sawObject_ = true;
        } else if (inArgs_ && depth_ == 2) {
            args.reset();  // an element that is no string
        }
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    std::size_t depth_ = 0;
    bool sawObject_ = false;
    bool inArgs_ = false;
    std::string key_;
};

// The entry of one line, without its identifier.
std::optional<AuditEntry> auditFields(std::string_view line, platform::TimePoint readAt) {
    AuditLineReader reader;
    // A top-level array or scalar is refused by the reader's first event.
    if (!Json::sax_parse(line, &reader) || !reader.wasObject()) return std::nullopt;
    if (!reader.tool || !reader.decision) return std::nullopt;

    AuditEntry entry;
    entry.toolName = std::move(*reader.tool);
    entry.result = *reader.decision == "allowed" ? AuditResult::allowed() : AuditResult::denied();
    if (reader.args) {
        for (const auto& name : *reader.args) {
            if (!entry.parameters.empty()) entry.parameters += ", ";
            entry.parameters += name;
        }
    }
    if (reader.code) {
        if (!entry.parameters.empty()) entry.parameters += ' ';
        entry.parameters += "[" + *reader.code + "]";
    }
    const auto stamped = reader.ts ? parseIso8601WithFraction(*reader.ts) : std::nullopt;
    entry.timestamp = stamped.value_or(readAt);
    if (reader.agent) entry.agent = std::move(*reader.agent);
    return entry;
}

// Reads [offset, offset + length) of `fd`; false on a read error.
bool readFileRange(int fd, std::size_t offset, std::size_t length, std::string& into) {
    into.resize(length);
    std::size_t done = 0;
    while (done < length) {
        const auto got =
            ::pread(fd, into.data() + done, length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;  // the file shrank: keep what is there
        done += static_cast<std::size_t>(got);
    }
    into.resize(done);
    return true;
}

}  // namespace

std::optional<AuditEntry> parseAuditLine(std::string_view line, platform::TimePoint readAt) {
    auto entry = auditFields(line, readAt);
    if (entry) entry->id = platform::Uuid::random();
    return entry;
}

namespace {

template <class Lines>
std::vector<AuditEntry> newestEntriesOf(const Lines& lines, platform::TimePoint readAt) {
    std::vector<AuditEntry> entries;
    entries.reserve(lines.size());
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (auto entry = auditFields(*line, readAt)) entries.push_back(std::move(*entry));
    // One read of the random source for all of them.
    auto ids = platform::Uuid::random(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].id = ids[i];
    return entries;
}

}  // namespace

std::vector<AuditEntry> newestAuditEntries(const std::vector<std::string>& lines,
                                           platform::TimePoint readAt) {
    return newestEntriesOf(lines, readAt);
}

std::vector<AuditEntry> newestAuditEntries(const std::vector<std::string_view>& lines,
                                           platform::TimePoint readAt) {
    return newestEntriesOf(lines, readAt);
}

std::vector<std::string_view> lastAuditLines(std::string_view text, bool startsMidLine,
                                             std::size_t count) {
    std::vector<std::string_view> lines;
    std::size_t end = text.size();  // one past the line being collected
    for (std::size_t i = text.size(); i > 0 && lines.size() < count;) {
        --i;
        const std::size_t length = auditBreakEndingAt(text, i);
        if (length == 0) continue;
        const std::size_t start = i + 1;
        if (end > start) lines.push_back(text.substr(start, end - start));
        i = i + 1 - length;
        end = i;
    }
    // The scan reached the start: what is left is the first line.
    if (lines.size() < count && !startsMidLine && end > 0) lines.push_back(text.substr(0, end));
    std::reverse(lines.begin(), lines.end());
    return lines;
}

std::optional<std::vector<std::string>> readAuditTail(const std::filesystem::path& file,
                                                      std::size_t count, std::size_t maxBytes) {
    const platform::FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const auto size = static_cast<std::size_t>(info.st_size);
    // Most lines are far shorter than this; a window too small for `count`
    // lines grows fourfold, so the bytes read stay within a few times
    // those that hold them.
    std::size_t window = std::min<std::size_t>(128 << 10, maxBytes);
    std::string text;
    for (;;) {
        const std::size_t start = size > window ? size - window : 0;
        if (!readFileRange(fd.get(), start, size - start, text)) return std::nullopt;
        const auto lines = lastAuditLines(text, start > 0, count);
        if (lines.size() >= count || start == 0 || window >= maxBytes)
            return std::vector<std::string>(lines.begin(), lines.end());
        window = std::min(window * 4, maxBytes);
    }
}

}  // namespace qivra::editor
