#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/random/Uuid.h"
#include "platform/time/Clock.h"

namespace qivra::editor {

// How a call in the audit log ended. The server's lines give allowed or
// denied; `asked` is for calls the user answered.
struct AuditResult {
    enum class Kind { asked, allowed, denied };
    Kind kind = Kind::denied;
    bool askedEndedAllowed = false;  // for `asked` only

    static AuditResult allowed() { return {Kind::allowed}; }
    static AuditResult denied() { return {Kind::denied}; }
    static AuditResult asked(bool endedAllowed) { return {Kind::asked, endedAllowed}; }
    bool operator==(const AuditResult&) const = default;
};

// One line of mcp-audit.jsonl as the security view lists it. `id` is new at
// every reading.
struct AuditEntry {
    platform::Uuid id;
    platform::TimePoint timestamp;
    std::string agent;  // empty when the line names none
    std::string toolName;
    std::string parameters;  // "a, b [CODE]"; empty without either
    AuditResult result;
};

// The newest lines the security view shows, at most.
inline constexpr std::size_t maxAuditEntries = 500;
// How much of the file's end a reading may take: the server starts a new
// file past 5 MiB, so only a hand-made file reaches this.
inline constexpr std::size_t maxAuditTailBytes = 16 << 20;

// The entry of one line, or nothing when the line is not a JSON object with
// string "tool" and "decision" members. A "ts" that is not internet
// date-time text with fractional seconds reads as `readAt`.
std::optional<AuditEntry> parseAuditLine(std::string_view line, platform::TimePoint readAt);

// The last `count` non-empty lines of `text`, in file order. Lines end at a
// line feed, carriage return, vertical tab, form feed, U+0085, U+2028 or
// U+2029. When `startsMidLine`, `text` starts somewhere inside the file and
// its first line, which may be a part, is left out.
std::vector<std::string_view> lastAuditLines(std::string_view text, bool startsMidLine,
                                             std::size_t count);

// The last `count` non-empty lines of `file`, read from its end: no more of
// the file than holds them (at most `maxBytes`). Nothing when the file is
// missing, not a regular file or unreadable.
std::optional<std::vector<std::string>> readAuditTail(const std::filesystem::path& file,
                                                      std::size_t count = maxAuditEntries,
                                                      std::size_t maxBytes = maxAuditTailBytes);

// The entries of `lines` (file order), newest first; lines that give none
// are dropped.
std::vector<AuditEntry> newestAuditEntries(const std::vector<std::string>& lines,
                                           platform::TimePoint readAt);
std::vector<AuditEntry> newestAuditEntries(const std::vector<std::string_view>& lines,
                                           platform::TimePoint readAt);

}  // namespace qivra::editor
