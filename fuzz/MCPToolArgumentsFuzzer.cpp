// Arbitrary JSON as the arguments of perform_actions and of the policy and
// identity tools, dispatched directly: every shape of steps, tools, seconds
// and names must end in a tool result, never a crash or a wait. The policy
// file is one of a few shapes, chosen by the first byte. Arbitrary JSON as
// press_key's modifier list too: known names press exactly their keys,
// anything else is INVALID_ARGS with nothing pressed. Arbitrary JSON as the
// arguments of an approval prompt, for a batch and for run_shell: every
// step is listed with its tool, every line of every value is shown whole,
// a batch is never offered "Always Allow", and a batch past its step limit
// is refused before it could be asked about.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/remote/MCPApprovalPrompt.h"
#include "fuzz/FuzzMCPServer.h"
#include "mcp/MCPJsonRpc.h"
#include "mcp/tools/KeyboardTool.h"
#include "models/keys/KeyCodeMap.h"
#include "platform/sim/SimKeySynth.h"

using namespace qivra;

namespace {

// press_key with `modifiers` as its modifier list.
void pressWithModifiers(const nlohmann::json& modifiers) {
    static const platform::SystemClock clock;
    static platform::SimKeySynth keys(clock);
    static fuzzing::NoSleep sleeper;
    static mcp::KeyboardTool keyboard({keys, nullptr, sleeper});
    keys.clear();
    const auto result = keyboard.pressKey({{"key", "k"}, {"modifiers", modifiers}});
    // The flags the list names, or nothing when it is not a list of known names.
    std::optional<std::uint64_t> named = modifiers.is_null() ? 0 : std::optional<std::uint64_t>();
    if (modifiers.is_array()) {
        named = 0;
        for (const auto& name : modifiers) {
            const auto flag = name.is_string()
                                  ? KeyCodeMap::modifierFlagNamed(name.get<std::string>())
                                  : std::nullopt;
            if (!flag) {
                named.reset();
                break;
            }
            *named |= *flag;
        }
    }
    const auto events = keys.events();
    if (!named) {
        if (result.value("code", "") != "INVALID_ARGS" || !events.empty()) std::abort();
        return;
    }
    if (result.value("isError", false) || events.size() != 2) std::abort();
    for (const auto& event : events)
        if (event.keyCode != 40 || event.flags != *named) std::abort();
}

// Whether every line of the argument's value is in the prompt's details.
bool showsWhole(const std::string& details, const remote::MCPApprovalArgument& argument) {
    const auto lines = remote::shownLines(argument.value);
    return std::all_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return details.find(line) != std::string::npos;
    });
}

// The prompt for `tool` called with `arguments`, as the server builds it.
void showForApproval(const char* tool, const nlohmann::json& arguments) {
    remote::MCPApprovalRequest request{tool, "s", {}, ""};
    mcp::showArguments(request, arguments);
    const auto alert = remote::approvalAlert(request);
    const bool batch = std::string_view(tool) == "perform_actions";
    const bool offersAlways = std::find(alert.buttons.begin(), alert.buttons.end(),
                                        "Always Allow") != alert.buttons.end();
    if (batch == offersAlways || alert.inputGuard < std::chrono::seconds(1)) std::abort();
    for (const auto& argument : request.arguments)
        if (!showsWhole(alert.details, argument)) std::abort();
    const auto steps = arguments.is_object() ? arguments.find("steps") : arguments.end();
    if (!batch || steps == arguments.end() || !steps->is_array()) return;
    if (request.steps.size() != steps->size()) std::abort();
    for (std::size_t i = 0; i < request.steps.size(); ++i) {
        if (alert.details.find("Step " + std::to_string(i + 1) + " of " +
                               std::to_string(steps->size()) + ": ") == std::string::npos)
            std::abort();
        for (const auto& argument : request.steps[i].arguments)
            if (!showsWhole(alert.details, argument)) std::abort();
    }
    const bool allObjects = std::all_of(
        steps->begin(), steps->end(), [](const nlohmann::json& step) { return step.is_object(); });
    if (allObjects && steps->size() > 50 && !mcp::batchStepsRefusal(arguments)) std::abort();
}

}  // namespace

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
    if (data[1] % 7 == 4) {
        pressWithModifiers(*arguments);
        return 0;
    }
    if (data[1] % 7 >= 5) {
        showForApproval(data[1] % 7 == 5 ? "perform_actions" : "run_shell", *arguments);
        return 0;
    }
    const auto result = server.dispatchTool(tools[data[1] % 7], *arguments);
    if (!result.is_object() || !result.contains("content")) std::abort();
    return 0;
}
