#include "mcp/MCPAuditLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include "tests/mcp/MCPServerRig.h"

namespace qivra::mcp {
namespace {

using nlohmann::json;
using testing::ServerRig;

TEST(MCPAuditLog, LinesHaveSortedMembersAndNeverValues) {
    EXPECT_EQ(MCPAuditLog::formatLine(
                  platform::TimePoint(std::chrono::milliseconds(1'741'064'767'089)), "anonymous", 7,
                  "run_shell", "denied", "POLICY_DENIED", {"command", "timeout"}),
              R"({"agent":"anonymous","args":["command","timeout"],"code":"POLICY_DENIED",)"
              R"("decision":"denied","pid":7,"tool":"run_shell","ts":"2025-03-04T05:06:07.089Z"})"
              "\n");
    // A name that is not UTF-8 is mended rather than losing the line.
    const auto line =
        MCPAuditLog::formatLine({}, "bad\xFF", 7, "click", "denied", std::nullopt, {});
    EXPECT_EQ(json::parse(line)["agent"], "bad\uFFFD");
    EXPECT_FALSE(json::parse(line).contains("args"));
}

TEST(MCPAuditLog, NamesAreWrittenAsTheJsonLibraryWritesThem) {
    const std::string names[] = {"qivra_run_shortcut",
                                 "",
                                 "quote\"d",
                                 "back\\slash",
                                 "tab\there",
                                 "line\nbreak",
                                 std::string("nul\0byte", 8),
                                 "\x01\x1F",
                                 "del\x7F",
                                 "é—ü😀",
                                 "bad\xFF",
                                 "cut\xC3",
                                 "surrogate\xED\xA0\x80",
                                 "/ and <script>"};
    const platform::TimePoint time(std::chrono::milliseconds(1'741'064'767'089));
    for (const auto& name : names) {
        const json reference = {{"agent", name},
                                {"args", {name, "x"}},
                                {"code", name},
                                {"decision", name},
                                {"pid", 7},
                                {"tool", name},
                                {"ts", utcMilliseconds(time)}};
        EXPECT_EQ(MCPAuditLog::formatLine(time, name, 7, name, name, name, {name, "x"}),
                  reference.dump(-1, ' ', false, json::error_handler_t::replace) + "\n")
            << name;
    }
}

TEST(MCPAuditLog, ABadAgentNameFromTheEnvironmentStillLeavesTheLine) {
    ServerRig rig;
    MCPAgentIdentity identity(std::string("agent\xC3"));
    MCPAuditLog audit(rig.paths, identity, rig.clock, 1);
    audit.record("click", "denied", "POLICY_DENIED", {"text"});
    audit.flush();
    const auto text = platform::readWholeFile(audit.fileURL()).value_or("");
    EXPECT_EQ(json::parse(text)["agent"], "agent\uFFFD");
}

TEST(MCPAuditLog, AFileOverFiveMebibytesIsRotatedBeforeTheNextLine) {
    ServerRig rig;
    const auto current = rig.audit.fileURL();
    const auto older = rig.audit.rotatedFileURL();
    std::ofstream(older) << "the oldest\n";
    std::ofstream(current) << std::string(MCPAuditLog::rotationBytes, 'a');  // exactly the limit
    rig.audit.record("click", "allowed", std::nullopt, {});
    rig.audit.flush();
    const auto firstLine =
        MCPAuditLog::formatLine(rig.clock.now(), "anonymous", 4242, "click", "allowed", {}, {});
    const auto grown = MCPAuditLog::rotationBytes + firstLine.size();  // 5,242,880 is not rotated
    EXPECT_EQ(std::filesystem::file_size(current), grown);
    EXPECT_EQ(std::filesystem::file_size(older), 11u);
    rig.audit.record("type_text", "allowed", std::nullopt, {"text"});
    rig.audit.flush();
    EXPECT_EQ(std::filesystem::file_size(older), grown);  // the oldest is replaced
    const auto lines = rig.auditLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["tool"], "type_text");
    EXPECT_EQ(testing::fileMode(current), 0600);
    EXPECT_EQ(testing::fileMode(older), 0600);
}

// What the log's observer heard, in order.
struct HeardWrites {
    void operator()(const std::optional<std::string>& failure) {
        std::lock_guard lock(mutex);
        heard.push_back(failure);
    }
    std::vector<std::optional<std::string>> taken() {
        std::lock_guard lock(mutex);
        return std::exchange(heard, {});
    }
    std::mutex mutex;
    std::vector<std::optional<std::string>> heard;
};

// Lines that cannot be written wait for the next write, in order; each
// distinct cause is told once, and the end of the failure once.
TEST(MCPAuditLog, LinesThatCannotBeWrittenAreKeptAndEachCauseIsToldOnce) {
    ServerRig rig;
    HeardWrites heard;
    MCPAuditLog audit(rig.paths, rig.identity, rig.clock, 1, std::ref(heard));
    const auto file = audit.fileURL();
    const auto record = [&](const std::string& tool) {
        audit.record(tool, "allowed", std::nullopt, {});
        ASSERT_TRUE(audit.flush());
    };
    std::filesystem::create_directories(file);  // a folder in its place
    record("click");
    record("scroll");
    EXPECT_EQ(heard.taken(),
              (std::vector<std::optional<std::string>>{file.string() + ": Is a directory"}));
    std::filesystem::remove(file);
    std::filesystem::create_symlink("/dev/full", file);  // a full disk
    record("type_text");
    record("press_key");
    EXPECT_EQ(
        heard.taken(),
        (std::vector<std::optional<std::string>>{file.string() + ": No space left on device"}));
    std::filesystem::remove(file);
    ASSERT_TRUE(audit.flush());  // tried again without a new line
    EXPECT_EQ(heard.taken(), (std::vector<std::optional<std::string>>{std::nullopt}));
    std::vector<std::string> tools;
    for (const auto& line : rig.auditLines())
        tools.push_back(line["tool"]);
    EXPECT_EQ(tools, (std::vector<std::string>{"click", "scroll", "type_text", "press_key"}));
    EXPECT_EQ(testing::fileMode(file), 0600);
    EXPECT_EQ(testing::fileMode("/dev/full") & 0666, 0666) << "the device was left as it was";
    record("scroll");
    EXPECT_TRUE(heard.taken().empty());
}

// A log that stays unwritable keeps the newest lines, a file's worth.
TEST(MCPAuditLog, KeptLinesAreBoundedByTheNewest) {
    ServerRig rig;
    MCPAuditLog audit(rig.paths, rig.identity, rig.clock, 1);
    std::filesystem::create_directories(audit.fileURL());
    const auto line =
        MCPAuditLog::formatLine(rig.clock.now(), "anonymous", 1, "t0", "allowed", std::nullopt, {});
    const int count = static_cast<int>(MCPAuditLog::keptBytes / line.size()) + 100;
    for (int i = 0; i < count; ++i)
        audit.record("t" + std::to_string(i), "allowed", std::nullopt, {});
    ASSERT_TRUE(audit.flush());
    std::filesystem::remove(audit.fileURL());
    ASSERT_TRUE(audit.flush());
    const auto lines = rig.auditLines();
    const auto size = std::filesystem::file_size(audit.fileURL());
    EXPECT_LE(size, MCPAuditLog::keptBytes);
    EXPECT_GT(size, MCPAuditLog::keptBytes - line.size() - 8);  // only what did not fit went
    EXPECT_EQ(lines.back()["tool"], "t" + std::to_string(count - 1));
    for (std::size_t i = 1; i < lines.size(); ++i)  // whole lines, in order
        EXPECT_EQ(std::stoi(lines[i]["tool"].get<std::string>().substr(1)),
                  std::stoi(lines[i - 1]["tool"].get<std::string>().substr(1)) + 1);
}

TEST(MCPAuditLog, ABatchHandsItsThreadsLinesOverOnlyWhenTheOutermostEnds) {
    ServerRig rig;
    MCPAgentIdentity identity(std::string("other"));
    MCPAuditLog other(rig.paths, identity, rig.clock, 1);
    std::vector<json> seen;
    {
        const MCPAuditLog::Batch outer(rig.audit);
        rig.audit.record("click", "allowed", std::nullopt, {});
        {
            const MCPAuditLog::Batch inner(rig.audit);
            rig.audit.record("type_text", "allowed", std::nullopt, {"text"});
            other.record("press_key", "allowed", std::nullopt, {});  // another log's line
        }
        // Another thread's lines are not held.
        std::thread([&] { rig.audit.record("scroll", "denied", "POLICY_DENIED", {}); }).join();
        other.flush();
        seen = rig.auditLines();
    }
    // Two logs, two queues: their lines may land in either order.
    std::multiset<std::string> tools;
    for (const auto& line : seen)
        tools.insert(line["tool"].get<std::string>());
    EXPECT_EQ(tools, (std::multiset<std::string>{"press_key", "scroll"}));
    const auto lines = rig.auditLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2]["tool"], "click");
    EXPECT_EQ(lines[3]["tool"], "type_text");
}

// The way out does not wait for running calls: a call that has answered
// but not yet ended (its batch still open) keeps its line, and a line it
// records afterwards is not held back for a batch end that never comes.
TEST(MCPAuditLog, TheWayOutTakesTheLinesOfCallsStillRunning) {
    ServerRig rig;
    std::promise<void> denied, handedOver, recordedAfter, end;
    std::thread call([&] {
        const MCPAuditLog::Batch outer(rig.audit);
        const MCPAuditLog::Batch inner(rig.audit);
        rig.audit.record("click", "denied", "POLICY_DENIED", {"x", "y"});
        denied.set_value();
        handedOver.get_future().wait();
        rig.audit.record("scroll", "denied", "POLICY_DENIED", {});
        recordedAfter.set_value();
        end.get_future().wait();
    });
    denied.get_future().wait();
    rig.audit.flush();
    EXPECT_TRUE(rig.auditLines().empty()) << "a running call's line is held";

    rig.audit.handOverHeldLines();
    ASSERT_TRUE(rig.audit.flush());
    auto lines = rig.auditLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["tool"], "click");
    EXPECT_EQ(lines[0]["args"], json({"x", "y"}));

    handedOver.set_value();
    recordedAfter.get_future().wait();
    ASSERT_TRUE(rig.audit.flush());
    lines = rig.auditLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["tool"], "scroll");

    end.set_value();
    call.join();  // the batches end with nothing left to hand over
    rig.audit.flush();
    EXPECT_EQ(rig.auditLines().size(), 2u);
}

}  // namespace
}  // namespace qivra::mcp
