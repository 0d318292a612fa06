// Arbitrary JSON as the arguments of perform_actions and of the policy and
// identity tools, dispatched directly: every shape of steps, tools, seconds
// and names must end in a tool result, never a crash or a wait. The policy
// file is one of a few shapes, chosen by the first byte.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzMCPServer.h"
#include "mcp/MCPJsonRpc.h"

using namespace qivra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static constexpr const char* tools[] = {"perform_actions", "check_policy", "boost_rate_limit",
                                            "set_agent_identity"};
    static constexpr const char* policies[] = {
        nullptr, R"({"globalLevel":"permissive","tools":{"press_key":"deny"}})",
        R"({"globalLevel":"lockdown","tools":{"click":"Always"}})", "{not a policy"};
    auto& server = fuzzing::fuzzServer();
    const auto file = remote::MCPPolicyStore::policyURL(server.context.paths);
    if (const char* policy = policies[data[0] % 4])
        platform::writeFileAtomically(file, policy);
    else
        std::filesystem::remove(file);
    const auto arguments = mcp::parseMessage({reinterpret_cast<const char*>(data) + 2, size - 2});
    if (!arguments) return 0;
    const auto result = server.dispatchTool(tools[data[1] % 4], *arguments);
    if (!result.is_object() || !result.contains("content")) std::abort();
    return 0;
}
