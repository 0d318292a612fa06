// Reading mcp-audit.jsonl: one line at a time, and only the end of the file.
#include "editor/preferences/MCPAuditReading.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "models/json/Iso8601.h"
#include "platform/files/AtomicFile.h"
#include "tests/support/TempFolder.h"

namespace qivra::editor {
namespace {

using namespace std::chrono;

const platform::TimePoint readAt = sys_days(2026y / December / 16) + 12h;

TEST(MCPAuditReadingTest, EachLineGivesAnEntryOnlyWithStringToolAndDecision) {
    const auto stamped = sys_days(2025y / March / 4) + 5h + 6min + 7s + 89ms;
    struct Case {
        const char* line;
        bool entry;
        AuditResult result = AuditResult::denied();
        const char* parameters = "";
        const char* agent = "";
        std::optional<platform::TimePoint> time = std::nullopt;  // none: the moment of reading
    };
    const std::vector<Case> cases{
        {R"({"agent":"cursor","decision":"allowed","tool":"click","ts":"2025-03-04T05:06:07.089Z"})",
         true, AuditResult::allowed(), "", "cursor", stamped},
        {R"({"args":["a","b"],"code":"RATE_LIMITED","decision":"rate_limited","tool":"click"})",
         true, AuditResult::denied(), "a, b [RATE_LIMITED]"},
        {R"({"code":"POLICY_DENIED","decision":"denied","tool":"click"})", true,
         AuditResult::denied(), "[POLICY_DENIED]"},
        {R"({"args":{"x":1},"decision":"allowed","tool":"click"})", true, AuditResult::allowed()},
        {R"({"args":7,"decision":"Allowed","tool":"click","agent":3})", true,
         AuditResult::denied()},
        {R"({"args":["a",1],"decision":"allowed","tool":"click","ts":"2025-03-04T05:06:07Z"})",
         true, AuditResult::allowed()},
        {R"({"decision":"allowed","tool":"click","ts":"2025-03-04T05:06:07.089Z","pid":"x",)"
         R"("extra":[[[]]]})",
         true, AuditResult::allowed(), "", "", stamped},
        {R"({"decision":"allowed"})", false},
        // A later member replaces an earlier one, as in a parsed document.
        {R"({"decision":"allowed","tool":"click","tool":1})", false},
        {R"({"args":["a"],"decision":"allowed","tool":"click","args":7,"code":1})", true,
         AuditResult::allowed()},
        {R"({"decision":1,"tool":"click"})", false},
        {R"({"tool":"click"})", false},
        {R"(["decision","tool"])", false},
        {"not json", false},
        {"{\"decision\":\"allowed\",\"tool\":\"cl\xff\xfeick\"}", false},
        {R"({"decision":"allowed","tool":"click")", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto entry = parseAuditLine(c.line, readAt);
        ASSERT_EQ(entry.has_value(), c.entry);
        if (!entry) continue;
        EXPECT_EQ(entry->toolName, "click");
        EXPECT_EQ(entry->result, c.result);
        EXPECT_EQ(entry->parameters, c.parameters);
        EXPECT_EQ(entry->agent, c.agent);
        EXPECT_EQ(entry->timestamp, c.time.value_or(readAt));
    }
}

// Nesting of any depth is passed over, never recursed into (the reader
// builds no document); only a broken one loses the line.
TEST(MCPAuditReadingTest, DeepNestingIsPassedOver) {
    const std::string nested = std::string(100'000, '[') + std::string(100'000, ']');
    const auto entry = parseAuditLine(
        R"({"decision":"allowed","tool":"t","x":)" + nested + R"(,"args":[)" + nested + "]}",
        readAt);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->parameters, "") << "an argument that is no string spoils the list";
    EXPECT_FALSE(parseAuditLine(
        R"({"decision":"allowed","tool":"t","x":)" + std::string(100'000, '[') + "}", readAt));
}

TEST(MCPAuditReadingTest, LinesEndAtEveryLineBreakAndEmptyLinesAreDropped) {
    struct Case {
        std::string text;
        bool startsMidLine;
        std::size_t count;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {"a\nb\r\nc\rd\ve\ff", false, 10, {"a", "b", "c", "d", "e", "f"}},
        {"a\xC2\x85"
         "b\xE2\x80\xA8"
         "c\xE2\x80\xA9"
         "d",
         false,
         10,
         {"a", "b", "c", "d"}},
        {"\n\n\na\n\n\nb\n\n", false, 10, {"a", "b"}},
        {"a\nb\nc\nd\n", false, 2, {"c", "d"}},
        {"part\nb\nc", true, 10, {"b", "c"}},
        {"only part", true, 10, {}},
        {"only line", false, 10, {"only line"}},
        // A break cut in two by the window's start, and near-breaks that are none.
        {"\x80\xA8x\ny", true, 10, {"y"}},
        {"\xC2\xC2\x85z\xE2\x80"
         "w",
         false,
         10,
         {"\xC2", "z\xE2\x80w"}},
        {"", false, 10, {}},
        {"a\nb", false, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto lines = lastAuditLines(c.text, c.startsMidLine, c.count);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.lines);
    }
}

// The tail of a file far too large to read whole: a sparse 8 GiB file whose
// last lines are written at its end.
TEST(MCPAuditReadingTest, OnlyTheEndOfTheFileIsRead) {
    testing::TempFolder folder;
    const auto file = folder / "mcp-audit.jsonl";
    std::string lines;
    for (int i = 0; i < 600; ++i)
        lines += "line " + std::to_string(i) + "\n";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const off_t hole = off_t(8) << 30;
    ASSERT_EQ(::pwrite(fd, lines.data(), lines.size(), hole), static_cast<ssize_t>(lines.size()));
    ::close(fd);

    const auto tail = readAuditTail(file, 500);
    ASSERT_TRUE(tail);
    ASSERT_EQ(tail->size(), 500u);
    EXPECT_EQ(tail->front(), "line 100");
    EXPECT_EQ(tail->back(), "line 599");

    // One line longer than the window: the window grows until it holds it.
    const std::string huge(300'000, 'x');
    platform::writeFileAtomically(file, "first\n" + huge + "\nlast\n");
    EXPECT_EQ(readAuditTail(file, 500), (std::vector<std::string>{"first", huge, "last"}));
    // At most maxBytes: the line cut there is left out.
    EXPECT_EQ(readAuditTail(file, 500, 100'000), (std::vector<std::string>{"last"}));

    EXPECT_FALSE(readAuditTail(folder / "missing.jsonl"));
    EXPECT_FALSE(readAuditTail(folder.path())) << "a folder is no log";
}

}  // namespace
}  // namespace qivra::editor
