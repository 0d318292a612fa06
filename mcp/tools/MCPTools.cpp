#include "mcp/tools/MCPTools.h"

#include <functional>
#include <map>

#include "mcp/MCPServer.h"

namespace qivra::mcp {

namespace {

const platform::MonotonicClock& steadyClock() {
    static const platform::SteadyClock clock;
    return clock;
}

const platform::Clock& systemClock() {
    static const platform::SystemClock clock;
    return clock;
}

}  // namespace

MCPTools::MCPTools(const MCPServerContext& context, MCPChildProcesses& children)
    : shell_({children, platform::AppPaths::homeFolder(context.environment),
              [&diagnostics = context.diagnostics](std::string_view line) {
                  diagnostics.logDiagnostic(line);
              }}),
      sessions_({children, context.policy, platform::AppPaths::homeFolder(context.environment),
                 context.sleeper, context.seams.clock ? *context.seams.clock : steadyClock()}),
      mail_(context.paths.supportFolder() / "agent-mail", context.identity,
            context.seams.wallClock ? *context.seams.wallClock : systemClock()) {}

std::optional<ToolResult> MCPTools::call(const std::string& name, const ToolArguments& arguments) {
    using Operation = std::function<ToolResult(MCPTools&, const ToolArguments&)>;
    static const std::map<std::string, Operation, std::less<>> operations = {
        {"run_shell", [](auto& t, const auto& a) { return t.shell_.runShell(a); }},
        {"open_url", [](auto& t, const auto& a) { return t.shell_.openURL(a); }},
        {"shell_session", [](auto& t, const auto& a) { return t.sessions_.handle(a); }},
        {"send_agent_message", [](auto& t, const auto& a) { return t.mail_.sendMessage(a); }},
        {"read_agent_messages", [](auto& t, const auto& a) { return t.mail_.readMessages(a); }},
    };
    const auto found = operations.find(name);
    if (found == operations.end()) return std::nullopt;
    return found->second(*this, arguments);
}

}  // namespace qivra::mcp
