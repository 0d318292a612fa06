#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "mcp/ToolResults.h"
#include "platform/process/ProcessGroups.h"
#include "platform/process/ProcessRunner.h"

namespace qivra::mcp {

// run_shell: one command line through zsh (sh when zsh is missing), its
// output and exit status; open_url: an http(s) address handed to xdg-open.
// Children start clean (stdin /dev/null, own process group listed in
// `children` until reaped, the environment without the server's secrets)
// and are ended as a group at the time-out. Any thread; calls share nothing.
class ShellTool {
public:
    static constexpr std::size_t outputLimit = 16 * 1024 * 1024;

    struct Setup {
        const platform::ProcessRunner& processes;
        platform::ProcessGroups& children;
        std::filesystem::path home;                 // the default working folder
        std::function<void(std::string_view)> log;  // one diagnostic line
        std::string shell = "/bin/zsh";
        std::string urlOpener = "xdg-open";  // looked up in PATH
    };

    explicit ShellTool(Setup setup) : setup_(std::move(setup)) {}

    ToolResult runShell(const ToolArguments& arguments);
    ToolResult openURL(const ToolArguments& arguments);

    // The shell commands run with: the preferred one when it can be run, else
    // /bin/sh (noted once on the diagnostic log).
    std::string shellPath();

private:
    Setup setup_;
    std::once_flag fallbackNoted_;
};

}  // namespace qivra::mcp
