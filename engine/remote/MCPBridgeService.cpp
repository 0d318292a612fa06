#include "engine/remote/MCPBridgeService.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>

#include "engine/QVEngine.h"
#include "engine/protocol/BridgeToolDefinitions.h"
#include "engine/protocol/JsonRpcFraming.h"
#include "engine/remote/MCPBridge.h"
#include "engine/remote/MCPBridgeArguments.h"
#include "platform/log/SystemLog.h"
#include "platform/text/JsonNesting.h"

namespace qivra::remote {

using nlohmann::json;

namespace {

constexpr const char* notAnObject = "request must be a JSON object with a 'tool' field";

class EngineBridge final : public BridgeEngine {
public:
    explicit EngineBridge(std::shared_ptr<QVEngine> engine) : engine_(std::move(engine)) {}
    json handleToolCall(const std::string& tool, const json& arguments) override {
        return engine_->mcpBridge().handleToolCall(tool, arguments);
    }
    json offeredToolDefinitions() const override {
        return engine_->mcpBridge().offeredToolDefinitions();
    }
    void save() override { engine_->save(); }
    void noteActivity(const std::string& message, bool isError) override {
        engine_->appendLog("MCP bridge", message, isError, false);
    }

private:
    std::shared_ptr<QVEngine> engine_;
};

struct RequestBytes {
    enum class Kind { none, tooLarge, line } kind;
    std::string line;
};

// The request is what precedes the first newline; gathering one byte past
// the limit tells a request that is too large.
RequestBytes readRequestLine(int fd) {
    std::string gathered =
        gatherLine(fd, MCPBridgeService::maxRequestBytes + 1, MCPBridgeService::readChunkBytes);
    if (gathered.empty()) return {RequestBytes::Kind::none, {}};
    if (gathered.size() > MCPBridgeService::maxRequestBytes)
        return {RequestBytes::Kind::tooLarge, {}};
    gathered.resize(std::min(gathered.find('\n'), gathered.size()));
    return {RequestBytes::Kind::line, std::move(gathered)};
}

json failureLine(const std::string& id, const MCPBridgeService::Failure& failure) {
    return {{"id", id}, {"error", failure.message}, {"code", failure.code}};
}

std::string stringMember(const json& object, const char* key, std::string fallback) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>()
                                                       : std::move(fallback);
}

void logCall(DebugLog* debugLog, const std::string& agent, const std::string& tool) {
    if (debugLog != nullptr) debugLog->write("MCP bridge: " + loggableAgent(agent) + " → " + tool);
}

// The result or the failure a handler's answer stands for.
MCPBridgeService::Outcome classify(const json& answer) {
    if (answer.is_object()) {
        const auto error = answer.find("error");
        if (error != answer.end() && error->is_string() && !answer.contains("status")) {
            auto message = error->get<std::string>();
            auto code = classifyBridgeError(message);
            return MCPBridgeService::Failure{std::move(message), std::move(code)};
        }
    }
    return jsonSafeResult(answer.is_object() ? answer : json::object());
}

// A "qivra_" tool on the main thread, with the save after a change.
json runOnMainThread(const BridgeEngineLookup& lookup, DebugLog* debugLog, const std::string& tool,
                     const json& arguments, const std::string& agent) {
    const auto engine = lookup();
    if (!engine) return bridge::refusal(bridge::engineMissing);
    json result = engine->handleToolCall(tool, arguments);
    if (MCPBridge::mutatingTools().contains(tool) && result.is_object() &&
        !result.contains("error")) {
        try {
            engine->save();
            result["saved"] = true;
        } catch (const std::exception& error) {
            result["saved"] = false;
            result["saveError"] = error.what();
        }
    }
    logCall(debugLog, agent, tool);
    return result;
}

// One "qivra_" call handed to the main thread, shared by the worker that
// waits for it and the block that runs it.
struct MainThreadCall {
    enum class State { waiting, running, finished, dropped };
    std::mutex mutex;
    std::condition_variable changed;
    State state = State::waiting;
    bool callerGone = false;  // the worker stopped waiting while it ran
    json answer;
};

// The block of `call`: nothing when it was dropped before it started; after a
// run its caller no longer waits for, an activity entry says how it ended.
void runMainThreadCall(MainThreadCall& call, const BridgeEngineLookup& lookup, DebugLog* debugLog,
                       const std::string& tool, const json& arguments, const std::string& agent) {
    {
        std::lock_guard lock(call.mutex);
        if (call.state == MainThreadCall::State::dropped) {
            if (debugLog != nullptr)
                debugLog->write("MCP bridge: " + loggableAgent(agent) + " → " + tool +
                                " dropped: its caller stopped waiting before it started");
            return;
        }
        call.state = MainThreadCall::State::running;
    }
    json answer = runOnMainThread(lookup, debugLog, tool, arguments, agent);
    bool late = false;
    {
        std::lock_guard lock(call.mutex);
        late = call.callerGone;
        call.answer = answer;
        call.state = MainThreadCall::State::finished;
    }
    call.changed.notify_all();
    if (!late) return;
    const auto outcome = classify(answer);
    const auto* failure = std::get_if<MCPBridgeService::Failure>(&outcome);
    if (const auto engine = lookup())
        engine->noteActivity(
            tool + " from " + loggableAgent(agent) +
                (failure ? " failed after its caller stopped waiting: " + failure->message
                         : " finished after its caller stopped waiting."),
            failure != nullptr);
}

}  // namespace

BridgeEngineLookup engineLookup(std::function<std::shared_ptr<QVEngine>()> engine) {
    return [engine = std::move(engine)]() -> std::shared_ptr<BridgeEngine> {
        if (auto live = engine()) return std::make_shared<EngineBridge>(std::move(live));
        return nullptr;
    };
}

std::string classifyBridgeError(const std::string& message) {
    if (message.starts_with("Unknown tool")) return "UNKNOWN_TOOL";
    if (message.starts_with("Missing") || message.starts_with("Specify")) return "INVALID_ARGS";
    if (message.ends_with("not found")) return "NOT_FOUND";
    return "TOOL_FAILED";
}

json jsonSafeResult(const json& result) {
    try {
        (void)result.dump();
        return result;
    } catch (const json::exception&) {
    }
    json safe = json::object();
    for (const auto& [key, value] : result.items()) {
        try {
            (void)value.dump();
            safe[key] = value;
        } catch (const json::exception&) {
            safe[key] = value.dump(-1, ' ', false, json::error_handler_t::replace);
        }
    }
    return safe;
}

void writeJSONLine(int fd, const json& reply) {
    std::string line;
    try {
        line = reply.dump();
    } catch (const json::exception&) {
        try {
            line = json{{"id", stringMember(reply, "id", "")},
                        {"error", "response is not JSON-serializable"},
                        {"code", "TOOL_FAILED"}}
                       .dump();
        } catch (const json::exception&) {
            line.clear();
        }
    }
    line += '\n';
    sendAll(fd, line);
    ::shutdown(fd, SHUT_WR);
}

std::string gatherLine(int fd, std::size_t limit, std::size_t chunkBytes) {
    std::string gathered;
    std::string chunk(chunkBytes, '\0');
    while (gathered.size() < limit) {
        const ssize_t n = ::recv(fd, chunk.data(), chunk.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        const std::string_view got(chunk.data(), static_cast<std::size_t>(n));
        gathered += got;
        if (got.find('\n') != std::string_view::npos) break;
    }
    return gathered;
}

std::string loggableAgent(const std::string& agent) {
    std::string clean;
    for (std::size_t i = 0; i < agent.size(); ++i) {
        const auto byte = static_cast<unsigned char>(agent[i]);
        if (byte < 0x20 || byte == 0x7F) continue;
        // U+0085, U+2028 and U+2029 break lines too.
        if (byte == 0xC2 && i + 1 < agent.size() &&
            static_cast<unsigned char>(agent[i + 1]) == 0x85) {
            ++i;
            continue;
        }
        if (byte == 0xE2 && i + 2 < agent.size() &&
            static_cast<unsigned char>(agent[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(agent[i + 2]) == 0xA8 ||
             static_cast<unsigned char>(agent[i + 2]) == 0xA9)) {
            i += 2;
            continue;
        }
        clean += agent[i];
    }
    return clean;
}

MCPBridgeService::MCPBridgeService(const platform::AppPaths& paths, platform::MainQueue& main,
                                   BridgeEngineLookup engine, DebugLog* debugLog,
                                   BridgeServiceLimits limits, PeerCredential peer)
    : paths_(paths),
      main_(main),
      engine_(std::move(engine)),
      debugLog_(debugLog),
      limits_(limits),
      frame_(std::make_unique<LocalSocketService>(
          paths, LocalSocketService::Setup{
                     "mcp-bridge.sock", "mcp-bridge.pid", "com.qivra.mcp-bridge",
                     "com.qivra.mcp-bridge.requests",
                     "[MCPBridge] Rejected bridge connection from another user",
                     [this](int fd) { handleConnection(fd); },
                     [this](int fd) {
                         writeJSONLine(fd,
                                       failureLine("", {"Qivra Pro shortcut bridge is busy (" +
                                                            std::to_string(frame_->pendingCount()) +
                                                            " requests waiting)",
                                                        "QIVRA_BRIDGE_BUSY"}));
                     },
                     limits.request, std::move(peer)})) {}

MCPBridgeService::~MCPBridgeService() {
    frame_.reset();
}

void MCPBridgeService::start() {
    frame_->start();
    platform::systemLog("[MCPBridge] Shortcut bridge listening at " +
                        frame_->socketPath().string());
}

void MCPBridgeService::stop() {
    frame_->stop();
}

void MCPBridgeService::handleConnection(int fd) {
    const auto request = readRequestLine(fd);
    if (request.kind == RequestBytes::Kind::none) return;  // a probe
    if (request.kind == RequestBytes::Kind::tooLarge) {
        writeJSONLine(fd, failureLine("", {"request exceeds 65536 bytes", "INVALID_ARGS"}));
        return;
    }
    json parsed;
    if (!platform::jsonNestsDeeperThan(request.line, mcp::maximumJsonDepth))
        parsed = json::parse(request.line, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object() || !parsed.contains("tool") || !parsed["tool"].is_string()) {
        writeJSONLine(fd, failureLine("", {notAnObject, "INVALID_ARGS"}));
        return;
    }
    const std::string id = stringMember(parsed, "id", "");
    const auto arguments = parsed.find("arguments");
    const json given =
        arguments != parsed.end() && arguments->is_object() ? *arguments : json::object();
    auto outcome = dispatchRequest(parsed["tool"].get<std::string>(), given,
                                   stringMember(parsed, "agent", "unknown"));
    if (auto* failure = std::get_if<Failure>(&outcome))
        writeJSONLine(fd, failureLine(id, *failure));
    else
        writeJSONLine(fd, {{"id", id}, {"result", std::move(std::get<json>(outcome))}});
}

MCPBridgeService::Outcome MCPBridgeService::dispatchRequest(const std::string& tool,
                                                            const json& arguments,
                                                            const std::string& agent) {
    if (tool == "__list_tools") {
        const auto engine = engine_();
        // Without an engine no shortcuts program is known.
        return json{{"tools", engine
                                  ? engine->offeredToolDefinitions()
                                  : mcp::withoutSystemShortcutTools(MCPBridge::toolDefinitions())}};
    }
    if (!tool.starts_with("qivra_") && !tool.starts_with("shortcuts_"))
        return Failure{"Unknown tool: " + tool, "UNKNOWN_TOOL"};
    if (tool.starts_with("shortcuts_")) {
        const auto engine = engine_();
        if (!engine) return Failure{"Qivra engine is not available", "TOOL_FAILED"};
        json answer = engine->handleToolCall(tool, arguments);
        logCall(debugLog_, agent, tool);
        return classify(answer);
    }
    if (main_.isMainThread())  // a call from inside the application
        return classify(runOnMainThread(engine_, debugLog_, tool, arguments, agent));
    // The block may outlive this wait (and the service): it holds what it
    // uses. Its guard marks the call dropped when the main queue goes away
    // with the block unrun.
    const auto call = std::make_shared<MainThreadCall>();
    const auto unrun = [call](void*) {
        {
            std::lock_guard lock(call->mutex);
            if (call->state == MainThreadCall::State::waiting)
                call->state = MainThreadCall::State::dropped;
        }
        call->changed.notify_all();
    };
    main_.post([call, guard = std::shared_ptr<void>(nullptr, unrun), lookup = engine_,
                debugLog = debugLog_, tool, arguments,
                agent] { runMainThreadCall(*call, lookup, debugLog, tool, arguments, agent); });
    std::unique_lock lock(call->mutex);
    using State = MainThreadCall::State;
    const bool ended = call->changed.wait_for(lock, limits_.mainThread, [&] {
        return call->state == State::finished || call->state == State::dropped;
    });
    const std::string limit = std::to_string(requestTimeoutSeconds) + " s";
    if (ended && call->state == State::finished) return classify(call->answer);
    if (ended) return Failure{bridge::engineMissing, "TOOL_FAILED"};  // the queue went away
    if (call->state == State::waiting) {
        call->state = State::dropped;
        return Failure{tool + " did not start within " + limit +
                           " and was dropped: nothing changed, so it can be called again",
                       "TIMEOUT"};
    }
    call->callerGone = true;
    return Failure{tool + " did not finish within " + limit +
                       "; it goes on in Qivra Pro and the activity log will say how it ended, "
                       "so look before calling it again",
                   "TIMEOUT"};
}

}  // namespace qivra::remote
