#include "mcp/MCPAuditLog.h"

#include <gtest/gtest.h>

#include <fstream>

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

}  // namespace
}  // namespace qivra::mcp
