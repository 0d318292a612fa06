#include "mcp/tools/AgentMailTool.h"

#include <gtest/gtest.h>

#include <fstream>

#include "mcp/MCPAgentIdentity.h"
#include "platform/files/AtomicFile.h"
#include "tests/mcp/MCPServerRig.h"
#include "tests/mcp/tools/ToolResultText.h"
#include "tests/support/TempFolder.h"

namespace qivra::mcp {
namespace {

class AgentMailToolTest : public ::testing::Test {
protected:
    ToolResult send(const std::string& channel, const std::string& body) {
        return tool.sendMessage({{"channel", channel}, {"body", body}});
    }

    testing::TempFolder root;
    const std::filesystem::path folder = root / "QivraPro" / "agent-mail";
    MCPAgentIdentity identity{std::nullopt};
    testing::FixedClock clock{platform::TimePoint(std::chrono::milliseconds(1'741'064'767'890))};
    AgentMailTool tool{folder, identity, clock};
};

TEST_F(AgentMailToolTest, ChannelNamesAndBodies) {
    struct Case {
        std::string channel, body;
        const char* error;  // nullptr: sent
    } cases[] = {
        {"../x", "b", "Required: channel (alphanumeric, dash, underscore; max 64 chars)"},
        {"a/b", "b", "Required: channel (alphanumeric, dash, underscore; max 64 chars)"},
        {".", "b", "Required: channel (alphanumeric, dash, underscore; max 64 chars)"},
        {"", "b", "Required: channel (alphanumeric, dash, underscore; max 64 chars)"},
        {"a b", "b", "Required: channel (alphanumeric, dash, underscore; max 64 chars)"},
        {std::string(65, 'x'), "b",
         "Required: channel (alphanumeric, dash, underscore; max 64 chars)"},
        {std::string(64, 'x'), "b", nullptr},
        {"team-\xCE\xB1_2", "b", nullptr},
        {"Team", " ", nullptr},
        {"team", "", "Required: body (non-empty message text)"},
        {"team", std::string(65536, 'b'), nullptr},
        {"team", std::string(65537, 'b'), "body too large (max 64 KB)"},
    };
    for (const auto& c : cases) {
        const auto text = textOf(send(c.channel, c.body));
        if (c.error)
            EXPECT_EQ(text, std::string("Error [INVALID_ARGS]: ") + c.error) << c.channel;
        else
            EXPECT_TRUE(text.starts_with("Sent message #1 to channel '")) << c.channel << text;
    }
    EXPECT_EQ(testing::fileMode(folder), 0700u);
    EXPECT_EQ(testing::fileMode(folder / "team.jsonl"), 0600u);
    EXPECT_EQ(reportOf(tool.readMessages({}))["channels"],
              (nlohmann::json{"Team", "team", "team-\xCE\xB1_2", std::string(64, 'x')}));
}

TEST_F(AgentMailToolTest, MessagesWithLineSeparatorsReadBackWhole) {
    const std::string body = "one\u2028two\u0085three\u2029four\rfive";
    send("c", body);
    EXPECT_EQ(textOf(tool.sendMessage({{"channel", "c"}, {"body", "x"}, {"from", ""}})),
              "Sent message #2 to channel 'c'");
    const auto file = platform::readWholeFile(folder / "c.jsonl").value_or("");
    EXPECT_EQ(file.find("\xE2\x80\xA8"), std::string::npos);
    const auto read = reportOf(tool.readMessages({{"channel", "c"}}));
    ASSERT_EQ(read["count"], 2);
    EXPECT_EQ(read["messages"][0]["body"], body);
    EXPECT_EQ(read["messages"][0]["from"], "anonymous");
    EXPECT_EQ(read["messages"][0]["ts"], "2025-03-04T05:06:07.890Z");
    EXPECT_EQ(read["messages"][1]["from"], "");
    EXPECT_EQ(read["latest_id"], 2);
}

TEST_F(AgentMailToolTest, IdsFollowTheLastReadableLineAndTheChannelIsTrimmed) {
    std::string lines;
    for (int id = 1; id <= 1999; ++id)
        lines += messageLine({id, "t", "a", std::to_string(id)}) + "\n";
    std::filesystem::create_directories(folder);
    platform::writeFileAtomically(folder / "c.jsonl", lines + "{broken\n", 0600);
    EXPECT_EQ(textOf(send("c", "2000")), "Sent message #2000 to channel 'c'");  // appended
    EXPECT_EQ(textOf(send("c", "2001")), "Sent message #2001 to channel 'c'");  // rewritten
    const auto all = readableMessages(platform::readWholeFile(folder / "c.jsonl").value());
    ASSERT_EQ(all.size(), 1999u);  // 2000 lines kept, the broken one among them
    EXPECT_EQ(all.back().id, 2001);

    const auto latest = reportOf(tool.readMessages({{"channel", "c"}, {"limit", 0}}));
    EXPECT_EQ(latest["count"], 1);
    EXPECT_EQ(latest["messages"][0]["id"], 2001);
    EXPECT_EQ(reportOf(tool.readMessages({{"channel", "c"}, {"limit", 1000}}))["count"], 200);
    EXPECT_EQ(reportOf(tool.readMessages({{"channel", "c"}, {"since_id", 2001}}))["count"], 0);
    EXPECT_EQ(reportOf(tool.readMessages({{"channel", "none"}})),
              (nlohmann::json{{"channel", "none"},
                              {"messages", nlohmann::json::array()},
                              {"count", 0},
                              {"latest_id", 0}}));
}

TEST_F(AgentMailToolTest, SixtyFourChannelsAreTheMost) {
    for (int i = 0; i < 64; ++i)
        send("c" + std::to_string(i), "x");
    EXPECT_EQ(textOf(send("new", "x")),
              "Error [INVALID_ARGS]: Too many channels (max 64). Reuse an existing channel "
              "(read_agent_messages with no channel lists them).");
    EXPECT_EQ(textOf(send("c5", "x")), "Sent message #2 to channel 'c5'");
}

}  // namespace
}  // namespace qivra::mcp
