// The batch tool: up to 50 interaction steps under one call, one rate-limit
// slot and at most one more approval.
#include <algorithm>
#include <cmath>

#include "mcp/MCPServer.h"

namespace qivra::mcp {

namespace {

constexpr std::size_t maxSteps = 50;
constexpr double maxSleepSeconds = 30;

const std::string* stepTool(const nlohmann::json& step) {
    const auto tool = step.find("tool");
    return tool != step.end() && tool->is_string() ? &tool->get_ref<const std::string&>() : nullptr;
}

// The text of a result's first content item, or "".
std::string firstText(const ToolResult& result) {
    const auto content = result.find("content");
    if (content == result.end() || !content->is_array() || content->empty()) return {};
    const auto& item = content->front();
    if (!item.is_object()) return {};
    const auto text = item.find("text");
    return text != item.end() && text->is_string() ? text->get<std::string>() : std::string();
}

}  // namespace

std::optional<std::string> MCPServer::cannotAct(const std::string& name,
                                                const ToolArguments& arguments) const {
    if (name != "perform_actions") return tools.cannotAct(name);
    const auto steps = arguments.find("steps");
    if (steps == arguments.end() || !steps->is_array()) return std::nullopt;
    for (const auto& step : *steps) {
        const auto* tool = step.is_object() ? stepTool(step) : nullptr;
        if (!tool || !batchableTools().contains(*tool)) continue;
        if (const auto reason = tools.cannotAct(*tool))
            return "'" + *tool + "' cannot run: " + *reason;
    }
    return std::nullopt;
}

std::optional<ToolResult> batchStepsRefusal(const ToolArguments& arguments) {
    const auto steps = arguments.find("steps");
    if (steps == arguments.end() || !steps->is_array() || steps->empty() ||
        !std::all_of(steps->begin(), steps->end(),
                     [](const nlohmann::json& step) { return step.is_object(); }))
        return toolErrorResult("Required parameter: steps (non-empty array of {tool, args})",
                               "INVALID_ARGS");
    if (steps->size() > maxSteps) return toolErrorResult("Too many steps (max 50)", "INVALID_ARGS");
    return std::nullopt;
}

void showArguments(remote::MCPApprovalRequest& request, const ToolArguments& arguments) {
    const auto steps = arguments.find("steps");
    if (request.tool != "perform_actions" || steps == arguments.end()) {
        request.arguments = remote::approvalArguments(arguments);
        return;
    }
    ToolArguments rest = arguments;
    rest.erase("steps");
    request.arguments = remote::approvalArguments(rest);
    request.steps = remote::approvalSteps(*steps);
}

ToolResult MCPServer::performActions(const ToolArguments& arguments) {
    if (auto refusal = batchStepsRefusal(arguments)) return std::move(*refusal);
    const auto& steps = arguments.at("steps");

    // One question covers every step whose tool is at level ask.
    const auto policy = context.policy.read();
    ToolNameSet named;
    for (const auto& step : steps)
        if (const auto* tool = stepTool(step)) named.insert(*tool);
    std::vector<std::string> askList;
    for (const auto& tool : named)
        if (batchableTools().contains(tool) && tool != "sleep" &&
            policy.effectiveLevel(tool) == "ask")
            askList.push_back(tool);
    if (!askList.empty()) {
        remote::MCPApprovalRequest batch{"perform_actions",
                                         "perform_actions batch (" + std::to_string(steps.size()) +
                                             " steps) using: " + joinedNames(askList),
                                         askList, context.identity.clientName()};
        showArguments(batch, arguments);
        const auto outcome = context.approver.requestApproval(batch);
        if (!outcome.approved) {
            context.audit.record("perform_actions", "denied", outcome.code, askList);
            return toolErrorResult("Policy denied 'perform_actions' batch (" +
                                       joinedNames(askList) + "): " + outcome.reason,
                                   outcome.code);
        }
    }

    const bool abortOnFailure = boolArgument("abort_on_failure", arguments).value_or(true);
    nlohmann::json results = nlohmann::json::array();
    int succeeded = 0;
    bool aborted = false;
    for (std::size_t i = 0; i < steps.size() && !aborted; ++i) {
        const auto& step = steps[i];
        nlohmann::json entry = {{"step", i}};
        const auto* tool = stepTool(step);
        const auto refuse = [&](std::string error, std::string code) {
            entry["ok"] = false;
            entry["error"] = std::move(error);
            entry["code"] = std::move(code);
        };
        if (tool == nullptr) {
            refuse("missing 'tool'", "INVALID_ARGS");
        } else if (entry["tool"] = *tool; !batchableTools().contains(*tool)) {
            refuse("tool not batchable (allowed: " +
                       joinedNames({batchableTools().begin(), batchableTools().end()}) + ")",
                   "INVALID_ARGS");
        } else {
            const auto args = step.find("args");
            const ToolArguments stepArguments =
                args != step.end() && args->is_object() ? *args : ToolArguments::object();
            if (*tool == "sleep") {
                const double seconds = std::min(
                    doubleArgument("seconds", stepArguments).value_or(0.5), maxSleepSeconds);
                if (seconds > 0) context.sleeper.sleepFor(platform::seconds(seconds));
                entry["ok"] = true;
            } else if (const auto level = policy.effectiveLevel(*tool);
                       level != "always" && level != "ask") {
                context.audit.record(*tool, "denied", "POLICY_DENIED",
                                     argumentNames(stepArguments));
                refuse("denied by policy (level '" + level + "')", "POLICY_DENIED");
            } else {
                const auto result = dispatchTool(*tool, stepArguments);
                const auto isError = result.find("isError");
                const bool failed = isError != result.end() && *isError == true;
                entry["ok"] = !failed;
                entry["result"] = firstText(result);
                if (const auto code = result.find("code");
                    failed && code != result.end() && code->is_string())
                    entry["code"] = *code;
            }
        }
        if (entry["ok"] == true)
            ++succeeded;
        else if (abortOnFailure)
            aborted = true;
        results.push_back(std::move(entry));
    }
    return toolJsonResult({{"steps_total", steps.size()},
                           {"steps_succeeded", succeeded},
                           {"aborted", aborted},
                           {"results", std::move(results)}});
}

}  // namespace qivra::mcp
