#pragma once

#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "coach-agent/CoachAgentTrace.h"
#include "mcp/MCPToolExecutor.h"
#include "platform/time/Clock.h"

namespace qivra {

// Why a tool call of the coach gave no answer; `what()` is the text the
// coach shows the user.
class CoachMCPClientError : public std::runtime_error {
public:
    enum class Kind { toolNotAllowed, emptyResponse, toolFailed };

    static CoachMCPClientError toolNotAllowed(const std::string& tool);
    static CoachMCPClientError emptyResponse(const std::string& tool);
    static CoachMCPClientError toolFailed(const std::string& message,
                                          std::optional<std::string> code);

    Kind kind() const { return kind_; }
    const std::optional<std::string>& code() const { return code_; }

private:
    CoachMCPClientError(Kind kind, const std::string& description,
                        std::optional<std::string> code = std::nullopt)
        : std::runtime_error(description), kind_(kind), code_(std::move(code)) {}

    Kind kind_;
    std::optional<std::string> code_;
};

// The coach's one road to the MCP tools, in-process: two fixed allow-lists
// (looking and acting), every other name refused before the executor, the
// list handed on as a second fence, and a trace step for every successful
// look. The executor is the coach's own (CoachToolHost), so its calls are
// audited under `agentName`. Any thread: a call blocks its caller for the
// approval and the tool.
class CoachMCPClient {
public:
    static constexpr std::string_view agentName = "qivra-coach";
    static const std::set<std::string>& readOnlyTools();
    static const std::set<std::string>& actuationTools();

    struct ToolResponse {
        std::string toolName;
        std::string text;  // never empty
        bool isError = false;
        std::optional<std::string> code;
        bool operator==(const ToolResponse&) const = default;
    };
    using ClientError = CoachMCPClientError;

    // How a call reaches the tools: the executor's `callTool` with the
    // allow-list as its second fence.
    using ToolCall = std::function<mcp::MCPToolCallResult(
        const std::string& tool, const mcp::ToolArguments& arguments,
        const std::set<std::string>& allowedTools)>;
    static ToolCall through(mcp::MCPToolExecutor& executor);

    CoachMCPClient(ToolCall callTool, CoachAgentTraceRecorder& trace, const platform::Clock& clock)
        : callTool_(std::move(callTool)), trace_(trace), clock_(clock) {}

    // A read-only tool; records a `peek` step when it succeeds.
    ToolResponse call(const std::string& tool,
                      const mcp::ToolArguments& arguments = mcp::ToolArguments::object());
    // An acting tool; the caller records what it did.
    ToolResponse callActuation(const std::string& tool, const mcp::ToolArguments& arguments);

    CoachAgentTraceRecorder& trace() const { return trace_; }
    const platform::Clock& clock() const { return clock_; }

private:
    ToolResponse callAllowed(const std::string& tool, const mcp::ToolArguments& arguments,
                             const std::set<std::string>& allowed);

    ToolCall callTool_;
    CoachAgentTraceRecorder& trace_;
    const platform::Clock& clock_;
};

}  // namespace qivra
