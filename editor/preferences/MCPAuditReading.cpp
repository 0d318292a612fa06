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

const std::string* auditTextMember(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get_ptr<const std::string*>()
                                                       : nullptr;
}

std::string auditArgumentsText(const Json& object) {
    const auto found = object.find("args");
    if (found == object.end() || !found->is_array()) return {};
    std::string text;
    for (const auto& name : *found) {
        if (!name.is_string()) return {};
        if (!text.empty()) text += ", ";
        text += name.get_ref<const std::string&>();
    }
    return text;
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
    Json object;
    try {
        object = coding::parseJson(line);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!object.is_object()) return std::nullopt;
    const auto* tool = auditTextMember(object, "tool");
    const auto* decision = auditTextMember(object, "decision");
    if (!tool || !decision) return std::nullopt;

    AuditEntry entry;
    entry.id = platform::Uuid::random();
    entry.toolName = *tool;
    entry.result = *decision == "allowed" ? AuditResult::allowed() : AuditResult::denied();
    entry.parameters = auditArgumentsText(object);
    if (const auto* code = auditTextMember(object, "code")) {
        if (!entry.parameters.empty()) entry.parameters += ' ';
        entry.parameters += "[" + *code + "]";
    }
    const auto* ts = auditTextMember(object, "ts");
    const auto stamped = ts ? parseIso8601WithFraction(*ts) : std::nullopt;
    entry.timestamp = stamped.value_or(readAt);
    if (const auto* agent = auditTextMember(object, "agent")) entry.agent = *agent;
    return entry;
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
    std::size_t window = std::min<std::size_t>(64 << 10, maxBytes);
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
