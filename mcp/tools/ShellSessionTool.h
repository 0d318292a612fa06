#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "mcp/ToolResults.h"
#include "platform/Environment.h"
#include "platform/process/ProcessGroups.h"
#include "platform/process/ProcessRunner.h"
#include "platform/time/MonotonicClock.h"
#include "platform/time/Sleeper.h"

namespace qivra::mcp {

class MCPPolicy;

// shell_session: named interactive shells on pseudo-terminals of their own
// (40 x 140, each shell leading its own session), kept between calls. A
// reader thread per session keeps the newest 512 KiB of output behind a
// byte cursor; a writer thread per session types what `send` queued into the
// non-blocking master, so no call waits on a terminal that is full. Kill, and
// the tool's end, signal every process of the shell's session. Any thread;
// `handle` serialises its actions on one lock (a waiting read sleeps
// without it).
class ShellSessionTool {
public:
    static constexpr int maximumRunning = 8;
    static constexpr std::size_t keptBytes = 524'288;
    static constexpr std::size_t readBytes = 204'800;

    struct Setup {
        const platform::ProcessRunner& processes;
        platform::ProcessGroups& children;
        const MCPPolicy& policy;
        std::filesystem::path home;  // for "~" in `cwd`
        platform::Sleeper& sleeper;  // the waits of read and kill
        const platform::MonotonicClock& clock;
        // Where a start without a shell looks for the user's login shell:
        // the passwd entry's shell, then SHELL.
        std::optional<std::string> accountShell = {};
        platform::Environment environment = {};
    };

    explicit ShellSessionTool(Setup setup);
    // Ends every session's processes.
    ~ShellSessionTool();
    ShellSessionTool(const ShellSessionTool&) = delete;
    ShellSessionTool& operator=(const ShellSessionTool&) = delete;

    ToolResult handle(const ToolArguments& arguments);

    class Session;

private:
    ToolResult start(const ToolArguments& arguments);
    ToolResult send(const ToolArguments& arguments);
    ToolResult read(const ToolArguments& arguments);
    ToolResult kill(const ToolArguments& arguments);
    ToolResult list();
    void reap();
    // The session `arguments` name (or the only one); callers hold mutex_.
    std::shared_ptr<Session> find(const ToolArguments& arguments) const;
    ToolResult notFound() const;
    // The user's login shell: the passwd entry's, then SHELL, then /bin/sh,
    // the first the policy allows.
    std::string loginShell() const;

    Setup setup_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Session>> sessions_;
};

}  // namespace qivra::mcp
