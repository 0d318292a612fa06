// What reaches the Zov Eziva from outside: the user's request text, the
// result objects of the MCP tools it calls, and stored trace steps. Each
// must be classified, read or refused without a crash, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/coach-integration/CoachMCPClient.h"
#include "engine/coach-integration/MacGuideRequest.h"
#include "platform/text/JsonNesting.h"

namespace {

struct StillClock final : qivra::platform::Clock {
    qivra::platform::TimePoint now() const override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        (void)qivra::classifyMacGuideRequest(text);
        return 0;
    }
    if (qivra::platform::jsonNestsDeeperThan(text, 64)) return 0;
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return 0;
    static StillClock clock;
    qivra::CoachAgentTraceRecorder trace;
    qivra::CoachMCPClient client(
        [&json](const std::string&, const qivra::mcp::ToolArguments&,
                const std::set<std::string>&) { return qivra::mcp::MCPToolCallResult(json); },
        trace, clock);
    try {
        (void)client.call("read_screen", json);
    } catch (const qivra::CoachMCPClientError&) {
    }
    try {
        (void)json.get<qivra::CoachAgentTraceStep>();
    } catch (const std::exception&) {
    }
    (void)trace.shortcutDraftSummary();
    return 0;
}
