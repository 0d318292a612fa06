// What reaches the Zov Eziva from outside: the user's request text, the
// result objects of the MCP tools it calls and their texts on its card, and
// stored trace steps. Each must be classified, read, cut or refused
// without a crash, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "coach-agent/CoachAgentLoop.h"
#include "coach-agent/CoachMCPClient.h"
#include "coach-agent/MacGuideRequest.h"
#include "platform/text/JsonNesting.h"

namespace {

struct StillClock final : qivra::platform::Clock {
    qivra::platform::TimePoint now() const override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 3 == 0) {
        (void)qivra::classifyMacGuideRequest(text);
        return 0;
    }
    if (data[0] % 3 == 1) {
        // A tool's text, cut for the card by user-perceived characters.
        const std::string tool(text);
        const qivra::CoachAgentLoop::ObservationBundle bundle{tool, tool, tool, tool, tool};
        (void)qivra::CoachAgentLoop::observationCard(bundle);
        (void)qivra::CoachAgentLoop::observationPromptSection(bundle);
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
