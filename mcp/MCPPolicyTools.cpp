// The server's own tools on its policy and identity: check_policy,
// boost_rate_limit and set_agent_identity.
#include <cmath>

#include "mcp/MCPServer.h"
#include "platform/text/DecimalText.h"
#include "platform/text/Graphemes.h"

namespace qivra::mcp {

namespace {

constexpr std::size_t maxAgentNameCharacters = 64;

nlohmann::json reachability(remote::BridgeStatus status, const char* const (&texts)[4],
                            const char* const (&codes)[4]) {
    const auto index = static_cast<std::size_t>(status);
    return {{"reachable", status == remote::BridgeStatus::reachable},
            {"status", texts[index]},
            {"code", codes[index]}};
}

nlohmann::json approvalEntry(remote::BridgeStatus status) {
    // In the order of remote::BridgeStatus.
    static const char* const texts[4] = {"reachable", "Qivra app not running",
                                         ("Qivra app crashed or was force-stopped (stale approval "
                                          "socket)"),
                                         "Qivra app not accepting approval connections"};
    static const char* const codes[4] = {"OK", "APPROVAL_UNAVAILABLE_APP_NOT_RUNNING",
                                         "APPROVAL_UNAVAILABLE_STALE_SOCKET",
                                         "APPROVAL_UNAVAILABLE_CONNECT_FAILED"};
    return reachability(status, texts, codes);
}

nlohmann::json bridgeEntry(remote::BridgeStatus status) {
    const auto state = MCPBridgeClient::unavailable(status);
    return {{"reachable", status == remote::BridgeStatus::reachable},
            {"status", state.message},
            {"code", state.code}};
}

}  // namespace

ToolResult MCPServer::checkPolicy(const ToolArguments& arguments) {
    auto& policy = context.policy;
    const auto reading = policy.read();
    const int limit = reading.rateLimitPerMinute();
    nlohmann::json report = {
        {"approval_broker", approvalEntry(context.approver.probeStatus())},
        {"shortcut_bridge", bridgeEntry(context.bridgeStatus())},
        {"rate_limit_per_minute", limit},
        {"rate_limit_remaining", policy.rateLimitRemaining(limit)},
        {"exempt_always_from_rate_limit", reading.exemptAlwaysFromRateLimit()},
        {"burst_seconds_remaining", std::round(policy.burstSecondsRemaining() * 10) / 10}};
    if (const auto tool = stringArgument("tool", arguments)) {
        report["tool"] = *tool;
        report["level"] = reading.effectiveLevel(*tool);
    } else {
        nlohmann::json levels = nlohmann::json::object();
        ToolNameSet names = remote::defaultAlwaysMCPTools();
        names.insert(MCPPolicy::rateLimitedTools().begin(), MCPPolicy::rateLimitedTools().end());
        for (const auto& name : names)
            levels[name] = reading.effectiveLevel(name);
        report["levels"] = std::move(levels);
    }
    return toolJsonResult(report);
}

ToolResult MCPServer::boostRateLimit(const ToolArguments& arguments) {
    const double granted =
        context.policy.grantBurst(doubleArgument("seconds", arguments).value_or(20));
    logDiagnostic("⚡ Rate-limit burst granted: unlimited actuations for " +
                  platform::shortestDecimalText(granted) + "s");
    return toolJsonResult(
        {{"burst_seconds", granted},
         {"max_burst_seconds", MCPPolicy::maxBurstSeconds},
         {"note", "Unlimited actuations until the burst expires, then the normal " +
                      std::to_string(context.policy.rateLimitPerMinute()) +
                      "/min budget resumes automatically. Call again to extend."}});
}

ToolResult MCPServer::setAgentIdentity(const ToolArguments& arguments) {
    const auto name = stringArgument("name", arguments);
    if (!name || name->empty() || platform::hasMoreGraphemesThan(*name, maxAgentNameCharacters))
        return toolErrorResult("Required: name (1–64 chars)", "INVALID_ARGS");
    context.identity.setExplicitName(*name);
    logDiagnostic("👤 Agent identified as '" + *name + "'");
    return toolTextResult("Agent identity set to '" + *name +
                          "'. It will appear in the audit log for every action and as the "
                          "default 'from' on agent-bus messages.");
}

}  // namespace qivra::mcp
