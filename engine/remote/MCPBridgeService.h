#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/DebugLog.h"
#include "engine/remote/LocalSocketService.h"
#include "platform/paths/AppPaths.h"
#include "platform/time/MainQueue.h"

namespace qivra {
class QVEngine;
}

namespace qivra::remote {

// What the bridge service asks of the engine.
class BridgeEngine {
public:
    virtual ~BridgeEngine() = default;
    // MCPBridge::handleToolCall of the engine's handler.
    virtual nlohmann::json handleToolCall(const std::string& tool,
                                          const nlohmann::json& arguments) = 0;
    // MCPBridge::offeredToolDefinitions of the engine's handler.
    virtual nlohmann::json offeredToolDefinitions() const = 0;
    // Writes the document; throws with the reason when it cannot. Main thread.
    virtual void save() = 0;
    // Adds an entry to the activity log. Main thread.
    virtual void noteActivity(const std::string& message, bool isError) = 0;
};
// The engine now, or none; called on the main thread and the work queue.
using BridgeEngineLookup = std::function<std::shared_ptr<BridgeEngine>()>;
// An engine's handler and save, for the engine `engine` answers
// (a weak reference to the engine `main` made, in the application).
BridgeEngineLookup engineLookup(std::function<std::shared_ptr<QVEngine>()> engine);

struct BridgeServiceLimits {
    // How long a connection may take to send its request.
    std::chrono::milliseconds request = std::chrono::seconds(5);
    // How long a "qivra_" tool may take on the main thread.
    std::chrono::milliseconds mainThread = std::chrono::seconds(30);
};

// The application's shortcut bridge socket: the MCP server sends one
// request line per connection ({"id", "tool", "arguments", "agent"}) and
// gets one reply line, a result or an error with its code. "qivra_" tools
// run on the main thread within the limit, "shortcuts_" tools and
// "__list_tools" on the service's work queue; after a tool that changes the
// document the service saves it. A "qivra_" call whose limit passed before
// the main thread took it up is dropped; one that had started runs to its
// end and leaves an entry in the activity log. Its TIMEOUT says which, so a
// client that retries never makes a second object.
//
// start and stop are called on the main thread; dispatchRequest on any
// thread (on the main thread its "qivra_" tools run inline).
class MCPBridgeService {
public:
    static constexpr std::size_t maxRequestBytes = 65'536;
    static constexpr std::size_t readChunkBytes = 8'192;
    static constexpr int requestTimeoutSeconds = 30;

    struct Failure {
        std::string message;
        std::string code;
    };
    using Outcome = std::variant<nlohmann::json, Failure>;

    MCPBridgeService(const platform::AppPaths& paths, platform::MainQueue& main,
                     BridgeEngineLookup engine, DebugLog* debugLog, BridgeServiceLimits limits = {},
                     PeerCredential peer = socketPeerUid);
    ~MCPBridgeService();

    void start();
    void stop();
    const LocalSocketService& socket() const { return *frame_; }

    // Reads one request from `fd`, carries it out and replies; the caller
    // closes `fd`. The frame calls it on the work queue.
    void handleConnection(int fd);
    Outcome dispatchRequest(const std::string& tool, const nlohmann::json& arguments,
                            const std::string& agent);

private:
    const platform::AppPaths paths_;
    platform::MainQueue& main_;
    const BridgeEngineLookup engine_;
    DebugLog* const debugLog_;
    const BridgeServiceLimits limits_;
    // Last: its queues still run handlers while it goes.
    std::unique_ptr<LocalSocketService> frame_;
};

// The error code of a handler's refusal text.
std::string classifyBridgeError(const std::string& message);
// `result` when it serialises; otherwise each top-level value that does not
// replaced by its text.
nlohmann::json jsonSafeResult(const nlohmann::json& result);
// One compact reply line, all of it, then the sending direction is shut.
void writeJSONLine(int fd, const nlohmann::json& reply);
// The bridge's framing, shared by both of its ends: sendAll (LocalSocket.h)
// and reads of `chunkBytes` gathered until one holds a line feed, the peer
// ends or goes quiet, or at least `limit` bytes have come.
std::string gatherLine(int fd, std::size_t limit, std::size_t chunkBytes);
// An agent's name as the debug log may hold it: no control characters or
// line breaks.
std::string loggableAgent(const std::string& agent);

}  // namespace qivra::remote
