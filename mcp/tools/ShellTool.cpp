#include "mcp/tools/ShellTool.h"

#include <unistd.h>

#include <system_error>

#include "mcp/tools/ChildEnvironment.h"
#include "platform/process/ProcessRunner.h"
#include "platform/text/Utf8.h"

namespace qivra::mcp {

namespace {

constexpr const char* fallbackShell = "/bin/sh";

std::string decodedOrEmpty(std::string bytes) {
    return platform::isValidUtf8(bytes) ? std::move(bytes) : std::string();
}

// The scheme of `url` (RFC 3986: a letter, then letters, digits, "+", "-",
// "."), or nothing.
std::optional<std::string> schemeOf(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && (i == 0 || !other)) return std::nullopt;
        scheme += static_cast<char>(letter ? (c | 0x20) : c);
    }
    return scheme;
}

// What a URL parser refuses outright: nothing, blanks, control characters.
bool looksLikeURL(std::string_view url) {
    if (url.empty()) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

std::string ShellTool::shellPath() {
    if (::access(setup_.shell.c_str(), X_OK) == 0) return setup_.shell;
    std::call_once(fallbackNoted_, [&] {
        if (setup_.log)
            setup_.log("[ShellTool] " + setup_.shell + " is not installed; commands run with " +
                       fallbackShell);
    });
    return fallbackShell;
}

ToolResult ShellTool::runShell(const ToolArguments& arguments) {
    const auto command = stringArgument("command", arguments);
    if (!command) return toolErrorResult("Required parameter: command", "TOOL_FAILED");
    const auto timeout = intArgument("timeout", arguments).value_or(30);
    const auto folder = stringArgument("working_directory", arguments);

    platform::ProcessRequest request{{shellPath(), "-c", *command},
                                     platform::seconds(static_cast<double>(timeout))};
    request.environment = childEnvironment();
    request.workingDirectory = folder.value_or(setup_.home.string());
    request.outputLimit = outputLimit;
    request.groups = &setup_.children;
    platform::ProcessResult result;
    try {
        result = setup_.processes.run(request);
    } catch (const std::system_error& error) {
        return toolErrorResult(std::string("Failed to start process: ") + error.what(),
                               "TOOL_FAILED");
    }
    if (result.outputLimitReached)
        return toolErrorResult("Command output exceeded 16 MiB: " + *command, "TOOL_FAILED");
    if (result.timedOut)
        return toolErrorResult(
            "Command timed out after " + std::to_string(timeout) + "s: " + *command, "TOOL_FAILED");
    return toolJsonResult({{"stdout", decodedOrEmpty(std::move(result.output))},
                           {"stderr", decodedOrEmpty(std::move(result.errorOutput))},
                           {"exit_code", result.exitStatus.value_or(result.signal.value_or(0))}});
}

ToolResult ShellTool::openURL(const ToolArguments& arguments) {
    const auto url = stringArgument("url", arguments);
    if (!url || !looksLikeURL(*url))
        return toolErrorResult("Required parameter: url (valid URL string)", "TOOL_FAILED");
    const auto scheme = schemeOf(*url);
    if (!scheme || (*scheme != "http" && *scheme != "https"))
        return toolErrorResult("Only http and https URLs are allowed by default", "TOOL_FAILED");
    try {
        // Its own session: the opened browser outlives the client's session.
        setup_.processes.start({setup_.urlOpener, *url}, childEnvironment());
    } catch (const std::system_error& error) {
        // Whether an application took the address is not looked at; a
        // missing opener is worth a line for whoever reads the log.
        if (setup_.log) setup_.log(std::string("[ShellTool] open_url: ") + error.what());
    }
    return toolTextResult("Opened URL: " + *url);
}

}  // namespace qivra::mcp
