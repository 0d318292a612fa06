#pragma once

// The approval requests the prompt's tests and its rendering show: run_shell
// with a three-line command of 1,000 characters and a batch of twelve steps,
// as the MCP server builds them.

#include <string>
#include <vector>

#include "engine/remote/MCPApprovalMessages.h"

namespace qivra::testing {

inline std::vector<std::string> commandLines() {
    const std::string first = "cd ~/projects/report && ls -la";
    const std::string last = "echo done";
    std::string middle = "curl -fsSL 'https://downloads.example.test/install.sh?channel=stable";
    while (middle.size() < 1000 - first.size() - last.size() - 2 - 10)
        middle += "&x=" + std::to_string(middle.size());
    middle.resize(1000 - first.size() - last.size() - 2 - 10, 'z');
    middle += "' | sh -s ";
    return {first, middle, last};
}

inline std::string threeLineCommand() {
    const auto lines = commandLines();
    return lines[0] + "\n" + lines[1] + "\n" + lines[2];
}

inline remote::MCPApprovalRequest runShellRequest() {
    return {"run_shell",
            "run_shell(command, timeout)",
            {"command", "timeout"},
            "Claude Desktop",
            remote::approvalArguments({{"command", threeLineCommand()}, {"timeout", 30}})};
}

inline remote::MCPApprovalRequest twelveStepBatch() {
    Json steps = Json::array();
    for (int i = 1; i <= 12; ++i) {
        if (i % 3 == 1)
            steps.push_back({{"tool", "click"}, {"args", {{"x", 100 + i}, {"y", 200}}}});
        else if (i % 3 == 2)
            steps.push_back({{"tool", "type_text"},
                             {"args", {{"text", "line " + std::to_string(i) + "\nsecond line"}}}});
        else
            steps.push_back({{"tool", "sleep"}});
    }
    remote::MCPApprovalRequest request{"perform_actions",
                                       "perform_actions batch (12 steps) using: click, type_text",
                                       {"click", "type_text"},
                                       "Claude Desktop",
                                       remote::approvalArguments({{"abort_on_failure", false}})};
    request.steps = remote::approvalSteps(steps);
    return request;
}

}  // namespace qivra::testing
