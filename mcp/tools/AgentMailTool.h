#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "mcp/ToolResults.h"
#include "platform/time/Clock.h"

namespace qivra::mcp {

class MCPAgentIdentity;

// A message of an agent mail channel: one line of its file.
struct AgentMessage {
    std::int64_t id = 0;
    std::string ts;
    std::string from;
    std::string body;

    bool operator==(const AgentMessage&) const = default;
};
void to_json(nlohmann::json& json, const AgentMessage& message);
// Nothing unless all four members are there with their types.
std::optional<AgentMessage> agentMessageFromJson(const nlohmann::json& json);

// The lines of a channel file (split at every line break JSON leaves raw,
// empty ones dropped) that decode as messages, in file order.
std::vector<AgentMessage> readableMessages(std::string_view fileText);
// The compact line of `message`, with U+0085, U+2028 and U+2029 escaped so
// no reader splits it.
std::string messageLine(const AgentMessage& message);

// send_agent_message and read_agent_messages: channels of messages between
// the agents of this user, one JSON-lines file each in "agent-mail" of the
// support folder (0700; files 0600 from their creation). A send holds the
// process's lock and an flock on "agent-mail/.lock", so sends of every
// server process get ids one after another and lose no line. Reads take no
// lock: a rewrite replaces the file atomically. Any thread.
class AgentMailTool {
public:
    static constexpr std::size_t maximumChannels = 64;
    static constexpr std::size_t maximumBodyBytes = 65536;
    static constexpr std::size_t keptMessages = 2000;

    AgentMailTool(std::filesystem::path folder, const MCPAgentIdentity& identity,
                  const platform::Clock& clock)
        : folder_(std::move(folder)), identity_(identity), clock_(clock) {}

    ToolResult sendMessage(const ToolArguments& arguments);
    ToolResult readMessages(const ToolArguments& arguments);

private:
    // The folder, made private when missing.
    const std::filesystem::path& channelsDirectory() const;
    std::vector<std::string> channelFiles() const;
    ToolResult channelList() const;

    const std::filesystem::path folder_;
    const MCPAgentIdentity& identity_;
    const platform::Clock& clock_;
};

}  // namespace qivra::mcp
