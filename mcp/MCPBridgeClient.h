#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/remote/LocalSocket.h"
#include "platform/paths/AppPaths.h"
#include "platform/time/MonotonicClock.h"
#include "platform/time/Sleeper.h"

namespace qivra::remote {
class MCPBridgeService;
}

namespace qivra::mcp {

// The MCP server's side of the application's shortcut bridge: passes a
// "qivra_" or "shortcuts_" tool call to the running application and returns
// its result object or the reason there is none; waits for the end of a
// started shortcut run by polling its execution result; and fetches the
// application's list of bridge tools. Calls may come from several tool
// threads at once; each exchange has its own connection and blocks its
// caller.
class MCPBridgeClient {
public:
    struct CallError {
        std::string message;
        std::string code;
    };
    using Outcome = std::variant<nlohmann::json, CallError>;
    // One request and its reply: the socket's, or the application's own
    // service when the caller runs inside the application.
    using Exchange = std::function<Outcome(const std::string& tool, const nlohmann::json& arguments,
                                           const std::string& agent, int timeoutSeconds)>;

    static constexpr int defaultWaitSeconds = 120;
    static constexpr int maxWaitSeconds = 300;
    static constexpr std::size_t maxReplyBytes = 4 * 1024 * 1024;

    // Over the bridge socket in `paths`' support folder.
    MCPBridgeClient(const platform::AppPaths& paths, platform::Sleeper& sleeper,
                    const platform::MonotonicClock& clock,
                    remote::PeerCredential peer = remote::socketPeerUid);
    // Over `exchange`.
    MCPBridgeClient(Exchange exchange, platform::Sleeper& sleeper,
                    const platform::MonotonicClock& clock);

    // Straight to the application's own service, never through its socket:
    // inside the application a socket call would wait on its own main thread.
    static Exchange inProcess(remote::MCPBridgeService& service);

    static bool isBridgeTool(std::string_view name);
    // The texts of the probe's states, as the policy tool reports them too.
    static CallError unavailable(remote::BridgeStatus status);

    Outcome send(const std::string& tool, const nlohmann::json& arguments, const std::string& agent,
                 int timeoutSeconds) const;
    // send, then for a started "qivra_run_shortcut" the wait for its end
    // (unless "waitForCompletion" is false).
    Outcome call(const std::string& tool, const nlohmann::json& arguments, const std::string& agent,
                 int timeoutSeconds) const;
    // The application's bridge tool definitions, or none when it cannot be
    // asked or has none.
    std::optional<nlohmann::json> liveBridgeToolDefinitions(const std::string& agent) const;

    std::filesystem::path socketPath() const;
    std::filesystem::path pidfilePath() const;
    remote::BridgeStatus probeStatus() const;

private:
    Outcome exchangeOverSocket(const std::string& tool, const nlohmann::json& arguments,
                               const std::string& agent, int timeoutSeconds) const;

    std::optional<platform::AppPaths> paths_;
    remote::PeerCredential peer_;
    Exchange exchange_;
    platform::Sleeper& sleeper_;
    const platform::MonotonicClock& clock_;
};

// The reply line's outcome for a request with `id` (the socket exchange's
// last step, apart for the fuzz target).
MCPBridgeClient::Outcome bridgeReplyOutcome(std::string_view reply, const std::string& id);

}  // namespace qivra::mcp
