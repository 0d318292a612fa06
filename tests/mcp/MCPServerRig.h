#pragma once

#include <sys/stat.h>

#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "mcp/MCPServer.h"
#include "platform/files/AtomicFile.h"
#include "tests/mcp/MCPTestSupport.h"
#include "tests/support/TempFolder.h"

namespace qivra::testing {

// Monotonic time that moves only when the test says so.
struct ManualMonotonicClock final : platform::MonotonicClock {
    platform::MonotonicTime now() const override { return time; }
    void advance(double seconds) {
        time += std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::duration<double>(seconds));
    }
    platform::MonotonicTime time{std::chrono::hours(1)};
};

// An approver that answers as scripted and remembers what it was asked.
struct ScriptedApprover final : mcp::MCPApprover {
    using Asked = remote::MCPApprovalRequest;
    mcp::ApprovalOutcome requestApproval(const Asked& request) const override {
        std::lock_guard lock(mutex);  // tool threads ask at once
        asked.push_back(request);
        return answer;
    }
    remote::BridgeStatus probeStatus() const override { return status; }

    mcp::ApprovalOutcome answer{false, "requires approval (Qivra app not running)",
                                "APPROVAL_UNAVAILABLE_APP_NOT_RUNNING"};
    remote::BridgeStatus status = remote::BridgeStatus::appNotRunning;
    mutable std::mutex mutex;
    mutable std::vector<Asked> asked;
};

// A server with everything it uses on a fresh folder: a scripted approver
// (or the one given), manual monotonic time, recorded sleeps, an audit log
// of pid 4242 and an environment the test may change.
class ServerRig {
public:
    explicit ServerRig(const mcp::MCPApprover* approver = nullptr,
                       std::optional<platform::AppPaths> rigPaths = std::nullopt)
        : paths(rigPaths ? *rigPaths : platform::AppPaths::rootedAt(root.path())),
          approver_(approver != nullptr ? approver : &scripted) {}

    mcp::MCPServer& server() {
        if (!server_)
            server_ = std::make_unique<mcp::MCPServer>(
                mcp::MCPServerContext{[this](std::string_view name) -> std::optional<std::string> {
                                          const auto found = environment.find(std::string(name));
                                          if (found == environment.end()) return std::nullopt;
                                          return found->second;
                                      },
                                      paths, diagnostics, policy, identity, audit, *approver_,
                                      [this] { return bridge; },
                                      serverSleeper ? *serverSleeper : sleeper, bridgeClient,
                                      seams},
                out.writeFd());
        return *server_;
    }

    nlohmann::json call(const std::string& name,
                        nlohmann::json arguments = nlohmann::json::object()) {
        return server().executeToolCall(name, arguments);
    }
    // The JSON inside a text result.
    static nlohmann::json reportOf(const nlohmann::json& result) {
        return nlohmann::json::parse(result["content"][0]["text"].get<std::string>());
    }
    static std::string textOf(const nlohmann::json& result) {
        return result["content"][0]["text"].get<std::string>();
    }

    void writePolicy(std::string_view bytes) {
        platform::writeFileAtomically(remote::MCPPolicyStore::policyURL(paths), bytes, 0600);
    }
    std::string auditText() {
        audit.flush();
        return platform::readWholeFile(audit.fileURL()).value_or("");
    }
    std::vector<nlohmann::json> auditLines() {
        std::vector<nlohmann::json> lines;
        for (const auto& line : splitLines(auditText()))
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    std::string diagnosticText() {
        diagnostics.flush(platform::seconds(10));
        return err.take();
    }

    TempFolder root;
    const platform::AppPaths paths;
    std::map<std::string, std::string> environment;
    FixedClock clock{platform::TimePoint(std::chrono::milliseconds(1'741'064'767'089))};
    ManualMonotonicClock steady;
    TestPipe out;
    TestPipe err;
    mcp::MCPDiagnosticLog diagnostics{clock, err.writeFd()};
    ScriptedApprover scripted;
    remote::BridgeStatus bridge = remote::BridgeStatus::appNotRunning;
    // The shortcut bridge's client; none: bridge tools are not available.
    const mcp::MCPBridgeClient* bridgeClient = nullptr;
    // The seams of the server's own tools; those left out are not available.
    mcp::ToolSeams seams;
    std::vector<std::string> warnings;

private:
    const mcp::MCPApprover* approver_;

public:
    mcp::MCPPolicy policy{{paths, steady, *approver_,
                           [this](std::string_view warning) { warnings.emplace_back(warning); }}};
    mcp::MCPAgentIdentity identity{std::nullopt};
    mcp::MCPAuditLog audit{paths, identity, clock, 4242};
    RecordingSleeper sleeper;
    // The server's sleeper instead of the recording one, when set before the
    // server is made (a long run whose sleeps need not be kept).
    platform::Sleeper* serverSleeper = nullptr;

private:
    std::unique_ptr<mcp::MCPServer> server_;
};

inline mode_t fileMode(const std::filesystem::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 07777;
}

}  // namespace qivra::testing
