#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/remote/MCPPolicyStore.h"
#include "engine/remote/MCPToolDefaults.h"
#include "mcp/MCPApprover.h"
#include "platform/paths/AppPaths.h"
#include "platform/time/MonotonicClock.h"

namespace qivra::mcp {

using ToolNameSet = std::set<std::string, std::less<>>;

// The server's gatekeeper: each tool's level from mcp-policy.json (looked
// at anew for every tool call: the file's status, and its content again
// whenever that status differs from the last read) and the built-in
// defaults (remote::defaultAlwaysMCPTools), the user's approval for level "ask", the per-minute
// budget of actuating tools with its short bursts, and the shell tools' environment and shell
// checks.
//
// One per process, made in main and shared by every server in it. Any
// thread: the rate lock guards the admission times and the burst; neither
// the file read nor an approval wait happens under it.
class MCPPolicy {
public:
    struct Decision {
        bool allowed = false;
        std::string message;
        std::optional<std::string> code;
    };

    struct Setup {
        platform::AppPaths paths;
        const platform::MonotonicClock& clock;
        const MCPApprover& approver;
        // Told once per change of a policy file that exists but does not decode.
        std::function<void(std::string_view)> warn;
        std::filesystem::path shellsFile = "/etc/shells";
        // How long the policy file must have stood unchanged before its
        // status alone may vouch for its content: file systems keep times
        // in steps (up to 2 s on some), so two writes within one step can
        // leave the same times, and such a file is read in full each time.
        std::chrono::nanoseconds settleTime = std::chrono::seconds(2);
        // Whether the program at an absolute path is installed; left empty,
        // an executable regular file is.
        std::function<bool(const std::string& path)> installed = {};
    };

    // What the policy file said at one read: one serves every question a
    // single tool call asks, so the call sees one version of the file and
    // pays for one read.
    class Reading {
    public:
        std::string effectiveLevel(std::string_view tool) const;
        int rateLimitPerMinute() const;
        bool exemptAlwaysFromRateLimit() const;

    private:
        friend class MCPPolicy;
        // Nothing when there is no file; `undecodable` when one exists but
        // cannot be read as a policy. Shared: readings of one version of the
        // file hold the same store.
        std::shared_ptr<const remote::MCPPolicyStore> store_;
        bool undecodable_ = false;
    };

    static constexpr int defaultRateLimit = 30;
    static constexpr double maxBurstSeconds = 20;

    explicit MCPPolicy(Setup setup);

    // The 39 actuating tools under the per-minute budget.
    static const ToolNameSet& rateLimitedTools();
    // /bin/bash, /bin/sh and /bin/zsh: allowed wherever they are installed.
    static const std::vector<std::string>& builtInShells();

    // What the policy file says now: its status is taken on every call, its
    // content read again unless that status (device, inode, size, change and
    // modification times to the nanosecond) is the one of the last read of
    // a file settled for `settleTime`.
    Reading read() const;
    // Each of these reads the file once for its own answer.
    std::string effectiveLevel(std::string_view tool) const { return read().effectiveLevel(tool); }
    int rateLimitPerMinute() const { return read().rateLimitPerMinute(); }
    bool exemptAlwaysFromRateLimit() const { return read().exemptAlwaysFromRateLimit(); }

    // For "ask" this waits for the approver's answer; an empty summary
    // becomes the tool's name.
    Decision decide(const Reading& policy, remote::MCPApprovalRequest call) const;

    // Takes a slot in the 60-second window when there is room (always during
    // a burst, which records nothing); a refusal takes none.
    bool consumeRateLimitSlot(int limit);
    int rateLimitRemaining(int limit);
    // Clamps to 1...20 seconds and restarts the burst from now.
    double grantBurst(double seconds);
    double burstSecondsRemaining() const;

    static bool isSensitiveEnvironmentName(std::string_view name);
    static bool isPassableEnvironmentName(std::string_view name) {
        return !isSensitiveEnvironmentName(name);
    }
    // An absolute path without "..", installed, and built in or listed in
    // the shells file.
    bool isAllowedShell(std::string_view path) const;

private:
    struct CachedReading;

    Reading readFile() const;
    void pruneWindow(platform::MonotonicTime now);

    const Setup setup_;
    const std::filesystem::path file_;  // its folder made once, not on every read
    // The undecodable content last warned about, so each change warns once.
    mutable std::mutex warnedMutex_;
    mutable std::optional<std::string> warnedContent_;
    // The last read of a settled file, with the status it was read under.
    mutable std::mutex cacheMutex_;
    mutable std::shared_ptr<const CachedReading> cached_;

    mutable std::mutex rateMutex_;
    std::deque<platform::MonotonicTime> admissions_;
    std::optional<platform::MonotonicTime> burstEnd_;
};

}  // namespace qivra::mcp
