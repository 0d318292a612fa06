#include "mcp/MCPBridgeClient.h"

#include <sys/socket.h>

#include "engine/remote/MCPBridgeArguments.h"
#include "engine/remote/MCPBridgeService.h"
#include "mcp/MCPJsonRpc.h"
#include "platform/files/FileDescriptor.h"
#include "platform/random/Uuid.h"
#include "platform/text/JsonNesting.h"

namespace qivra::mcp {

using nlohmann::json;

namespace {

constexpr std::size_t replyChunkBytes = 65'536;
constexpr auto pollInterval = std::chrono::milliseconds(50);

MCPBridgeClient::CallError invalidResponse(const std::string& detail) {
    return {"invalid response from Qivra Pro shortcut bridge: " + detail,
            "QIVRA_BRIDGE_RESPONSE_INVALID"};
}

MCPBridgeClient::CallError timedOut() {
    return {"Qivra Pro did not answer within 30 s", "TIMEOUT"};
}

// The wait of a run: "waitTimeoutSeconds" held to 1…300, else 120.
int waitSeconds(const json& arguments) {
    const auto given = remote::bridge::integerArgument(arguments, "waitTimeoutSeconds");
    if (!given) return MCPBridgeClient::defaultWaitSeconds;
    if (*given < 2) return 1;
    return static_cast<int>(std::min<std::int64_t>(*given, MCPBridgeClient::maxWaitSeconds));
}

bool isRunning(const json& result) {
    const auto status = result.find("status");
    return status != result.end() && status->is_string() && *status == "running";
}

}  // namespace

MCPBridgeClient::Outcome bridgeReplyOutcome(std::string_view reply, const std::string& id) {
    reply = reply.substr(0, reply.find('\n'));
    json parsed;
    if (!platform::jsonNestsDeeperThan(reply, maximumJsonDepth))
        parsed = json::parse(reply, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object()) return invalidResponse("not a JSON object");
    const auto replyId = parsed.find("id");
    if (replyId == parsed.end() || !replyId->is_string() || *replyId != id)
        return invalidResponse("response id mismatch");
    if (const auto error = parsed.find("error"); error != parsed.end() && error->is_string()) {
        const auto code = parsed.find("code");
        return MCPBridgeClient::CallError{
            error->get<std::string>(),
            code != parsed.end() && code->is_string() ? code->get<std::string>() : "TOOL_FAILED"};
    }
    if (const auto result = parsed.find("result"); result != parsed.end() && result->is_object())
        return *result;
    return invalidResponse("missing result");
}

MCPBridgeClient::MCPBridgeClient(const platform::AppPaths& paths, platform::Sleeper& sleeper,
                                 const platform::MonotonicClock& clock, remote::PeerCredential peer)
    : paths_(paths), peer_(std::move(peer)), sleeper_(sleeper), clock_(clock) {
    exchange_ = [this](const std::string& tool, const json& arguments, const std::string& agent,
                       int timeoutSeconds) {
        return exchangeOverSocket(tool, arguments, agent, timeoutSeconds);
    };
}

MCPBridgeClient::MCPBridgeClient(Exchange exchange, platform::Sleeper& sleeper,
                                 const platform::MonotonicClock& clock)
    : exchange_(std::move(exchange)), sleeper_(sleeper), clock_(clock) {}

MCPBridgeClient::Exchange MCPBridgeClient::inProcess(remote::MCPBridgeService& service) {
    return [&service](const std::string& tool, const json& arguments, const std::string& agent,
                      int) -> Outcome {
        auto outcome = service.dispatchRequest(
            tool, arguments.is_object() ? arguments : json::object(), agent);
        if (auto* failure = std::get_if<remote::MCPBridgeService::Failure>(&outcome))
            return CallError{std::move(failure->message), std::move(failure->code)};
        return std::move(std::get<json>(outcome));
    };
}

bool MCPBridgeClient::isBridgeTool(std::string_view name) {
    return name.starts_with("qivra_") || name.starts_with("shortcuts_");
}

MCPBridgeClient::CallError MCPBridgeClient::unavailable(remote::BridgeStatus status) {
    switch (status) {
        case remote::BridgeStatus::reachable:
            return {"reachable", "OK"};
        case remote::BridgeStatus::appNotRunning:
            return {"Qivra Pro is not running (no shortcut bridge socket)",
                    "QIVRA_APP_NOT_RUNNING"};
        case remote::BridgeStatus::staleSocket:
            return {"Qivra Pro crashed or was force-stopped (stale shortcut bridge socket)",
                    "QIVRA_BRIDGE_STALE_SOCKET"};
        case remote::BridgeStatus::connectFailed:
            break;
    }
    return {"Qivra Pro is not accepting shortcut bridge connections",
            "QIVRA_BRIDGE_CONNECT_FAILED"};
}

std::filesystem::path MCPBridgeClient::socketPath() const {
    return paths_ ? paths_->supportFolder() / "mcp-bridge.sock" : std::filesystem::path();
}

std::filesystem::path MCPBridgeClient::pidfilePath() const {
    return paths_ ? paths_->supportFolder() / "mcp-bridge.pid" : std::filesystem::path();
}

remote::BridgeStatus MCPBridgeClient::probeStatus() const {
    if (!paths_) return remote::BridgeStatus::reachable;  // the application's own service
    return remote::probeStatus(socketPath(), pidfilePath(), peer_);
}

MCPBridgeClient::Outcome MCPBridgeClient::send(const std::string& tool, const json& arguments,
                                               const std::string& agent, int timeoutSeconds) const {
    return exchange_(tool, arguments, agent, timeoutSeconds);
}

MCPBridgeClient::Outcome MCPBridgeClient::exchangeOverSocket(const std::string& tool,
                                                             const json& arguments,
                                                             const std::string& agent,
                                                             int timeoutSeconds) const {
    const auto status = probeStatus();
    if (status != remote::BridgeStatus::reachable) return unavailable(status);
    const platform::FileDescriptor connection(remote::newStreamSocket());
    if (connection.get() < 0 || !remote::connectSocket(connection.get(), socketPath(), peer_))
        return unavailable(remote::BridgeStatus::connectFailed);
    remote::setSocketTimeouts(connection.get(), std::chrono::seconds(timeoutSeconds));
    const std::string id = platform::Uuid::random().uuidString();
    std::string line;
    try {
        line = json{{"id", id}, {"tool", tool}, {"arguments", arguments}, {"agent", agent}}.dump();
    } catch (const json::exception&) {
        return invalidResponse("request is not JSON-encodable");
    }
    line += '\n';
    // A full service answers at once and closes, maybe before the request
    // went out: its reply still waits to be read.
    const bool sent = remote::sendAll(connection.get(), line);
    if (sent) ::shutdown(connection.get(), SHUT_WR);
    const std::string reply = remote::gatherLine(connection.get(), maxReplyBytes, replyChunkBytes);
    if (reply.empty())
        return sent ? Outcome(timedOut())
                    : Outcome(CallError{"could not send request to the Qivra Pro shortcut bridge",
                                        "QIVRA_BRIDGE_CONNECT_FAILED"});
    return bridgeReplyOutcome(reply, id);
}

MCPBridgeClient::Outcome MCPBridgeClient::call(const std::string& tool, const json& arguments,
                                               const std::string& agent, int timeoutSeconds) const {
    auto outcome = send(tool, arguments, agent, timeoutSeconds);
    if (tool != "qivra_run_shortcut") return outcome;
    if (const auto wait = arguments.find("waitForCompletion");
        arguments.is_object() && wait != arguments.end() && wait->is_boolean() &&
        !wait->get<bool>())
        return outcome;
    const auto* started = std::get_if<json>(&outcome);
    if (started == nullptr || !isRunning(*started)) return outcome;
    const auto executionId = started->find("executionId");
    if (executionId == started->end() || !executionId->is_string()) return outcome;
    const auto deadline = clock_.now() + std::chrono::seconds(waitSeconds(arguments));
    const json poll = {{"executionId", *executionId}};
    for (;;) {
        sleeper_.sleepFor(pollInterval);
        auto next = send("qivra_execution_result", poll, agent, timeoutSeconds);
        const auto* result = std::get_if<json>(&next);
        if (result == nullptr || !isRunning(*result)) return next;
        if (clock_.now() >= deadline) return timedOut();
    }
}

std::optional<json> MCPBridgeClient::liveBridgeToolDefinitions(const std::string& agent) const {
    const auto outcome = call("__list_tools", json::object(), agent, 3);
    const auto* result = std::get_if<json>(&outcome);
    if (result == nullptr) return std::nullopt;
    const auto tools = result->find("tools");
    if (tools == result->end() || !tools->is_array() || tools->empty()) return std::nullopt;
    json bridgeTools = json::array();
    for (const auto& definition : *tools) {
        if (!definition.is_object()) return std::nullopt;
        const auto name = definition.find("name");
        if (name != definition.end() && name->is_string() &&
            isBridgeTool(name->get_ref<const std::string&>()))
            bridgeTools.push_back(definition);
    }
    return bridgeTools;
}

}  // namespace qivra::mcp
