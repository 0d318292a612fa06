#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace qivra::mcp {

// The name of the agent calling this process's tools, which every audit
// line carries. Made in the program's main from QIVRA_AGENT_NAME (set, even
// empty, makes it explicit) and shared by everything that names the agent.
// Any thread.
class MCPAgentIdentity {
public:
    static constexpr std::string_view anonymous = "anonymous";

    // `environmentName`: the variable's value, nothing when it is unset.
    explicit MCPAgentIdentity(std::optional<std::string> environmentName);

    std::string currentName() const;
    // The name the client gave in `initialize`, whatever else named the
    // agent; empty before it gave one.
    std::string clientName() const;
    // The agent named itself: the name stays until it names itself again.
    void setExplicitName(std::string name);
    // The client's name from `initialize`, taken only while nothing explicit
    // is set and when it is not empty.
    void adoptClientName(std::string_view name);

private:
    mutable std::mutex mutex_;
    std::string name_;
    std::string clientName_;
    bool isExplicit_;
};

}  // namespace qivra::mcp
