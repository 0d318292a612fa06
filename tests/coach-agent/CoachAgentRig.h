#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "coach-agent/CoachMCPClient.h"
#include "coach-agent/CoachToolHost.h"
#include "platform/files/AtomicFile.h"
#include "tests/coach-agent/HangingAccessibility.h"
#include "tests/mcp/MCPServerRig.h"
#include "tests/support/SimDesktop.h"
#include "tests/support/TempFolder.h"

namespace qivra::testing {

// The coach's tools as the application hosts them, over the simulated
// desktop (Alpha in front with its Save button and password field, whose
// applications `accessibility` can hang, waiting on `waits`), with a
// scripted approver (or the one given) and a clock standing at 14:05:09 UTC.
struct CoachAgentRig {
    struct Options {
        nlohmann::json desktop = test::SimDesktop::fixture();
        // None: a scripted approver that allows.
        const mcp::MCPApprover* approver = nullptr;
        std::optional<platform::AppPaths> paths;
        // Without it the blocker tool is not available.
        bool windowServer = true;
    };

    // The simulated desktop without the group that loops back onto Alpha's
    // window, so the element under the pointer is the one drawn there.
    static Options withoutCycle() {
        Options options;
        auto& children =
            options.desktop["accessibility"]["applications"][0]["windows"][0]["children"];
        children.erase(children.size() - 1);
        return options;
    }

    CoachAgentRig() : CoachAgentRig(Options{}) {}
    explicit CoachAgentRig(Options options)
        : paths(options.paths ? *options.paths : platform::AppPaths::rootedAt(root.path())),
          desktop(options.desktop) {
        scripted.answer = {true, "", "OK"};
        mcp::ToolSeams seams;
        seams.accessibility = &accessibility;
        seams.workspace = desktop.workspace.get();
        if (options.windowServer) seams.windowServer = desktop.windows.get();
        seams.screen = &desktop.screen;
        host = std::make_unique<CoachToolHost>(CoachToolHost::Setup{
            [](std::string_view) { return std::optional<std::string>(); }, paths, clock, steady,
            options.approver != nullptr ? *options.approver : scripted, sleeper, seams,
            [](std::string_view) {}, diagnostics.writeFd()});
        client = std::make_unique<CoachMCPClient>(CoachMCPClient::through(host->executor()), trace,
                                                  clock);
    }

    void writePolicy(std::string_view bytes) {
        platform::writeFileAtomically(remote::MCPPolicyStore::policyURL(paths), bytes, 0600);
    }
    std::vector<nlohmann::json> auditLines() {
        host->audit().flush();
        std::vector<nlohmann::json> lines;
        for (const auto& line :
             splitLines(platform::readWholeFile(host->audit().fileURL()).value_or("")))
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    TempFolder root;
    const platform::AppPaths paths;
    test::SimDesktop desktop;
    RecordingSleeper waits;
    HangingAccessibility accessibility{*desktop.accessibility, waits};
    // 2025-03-04 14:05:09 UTC.
    FixedClock clock{platform::TimePoint(std::chrono::seconds(1'741'097'109))};
    ManualMonotonicClock steady;
    RecordingSleeper sleeper;
    ScriptedApprover scripted;
    TestPipe diagnostics;
    CoachAgentTraceRecorder trace;
    std::unique_ptr<CoachToolHost> host;
    std::unique_ptr<CoachMCPClient> client;
};

}  // namespace qivra::testing
