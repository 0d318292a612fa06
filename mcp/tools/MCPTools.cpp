#include "mcp/tools/MCPTools.h"

#include <functional>
#include <map>

#include "mcp/MCPServer.h"

namespace qivra::mcp {

namespace {

const platform::MonotonicClock& steadyClock() {
    static const platform::SteadyClock clock;
    return clock;
}

const platform::Clock& systemClock() {
    static const platform::SystemClock clock;
    return clock;
}

}  // namespace

MCPTools::MCPTools(const MCPServerContext& context, MCPChildProcesses& children)
    : mail_(context.paths.supportFolder() / "agent-mail", context.identity,
            context.seams.wallClock ? *context.seams.wallClock : systemClock()) {
    const auto& seams = context.seams;
    if (seams.processes) {
        const auto home = platform::AppPaths::homeFolder(context.environment);
        shell_ = std::make_unique<ShellTool>(
            ShellTool::Setup{*seams.processes, children, home,
                             [&diagnostics = context.diagnostics](std::string_view line) {
                                 diagnostics.logDiagnostic(line);
                             }});
        sessions_ = std::make_unique<ShellSessionTool>(
            ShellSessionTool::Setup{*seams.processes, children, context.policy, home,
                                    context.sleeper, seams.clock ? *seams.clock : steadyClock()});
    }
    if (seams.speechCommand && seams.voices && seams.audioDevices && seams.audioInput &&
        seams.recognizer)
        speech_ = std::make_unique<SpeechTool>(
            SpeechTool::Setup{*seams.speechCommand, *seams.voices, *seams.audioDevices,
                              *seams.audioInput, *seams.recognizer, children, context.sleeper,
                              [&diagnostics = context.diagnostics](std::string_view line) {
                                  diagnostics.logDiagnostic(line);
                              }});
    if (seams.accessibility && seams.desktop && seams.speechPermissions)
        permissions_ = std::make_unique<PermissionTool>(
            PermissionTool::Setup{*seams.accessibility, *seams.desktop, *seams.speechPermissions});
    if (seams.logStore)
        logs_ = std::make_unique<LogQueryTool>(*seams.logStore,
                                               seams.wallClock ? *seams.wallClock : systemClock());
    if (seams.windowServer && seams.workspace && seams.accessibility) {
        windows_ = std::make_unique<WindowManagerTool>(
            WindowManagerTool::Setup{*seams.windowServer, *seams.workspace, *seams.accessibility});
        const ScreenReaderTool::Setup reader{*seams.workspace, *seams.accessibility,
                                             context.sleeper};
        reader_ = std::make_unique<ScreenReaderTool>(reader);
        wait_ = std::make_unique<WaitTool>(
            WaitTool::Setup{*windows_, reader, seams.clock ? *seams.clock : steadyClock()});
        blockers_ = std::make_unique<BlockerTool>(
            BlockerTool::Setup{*seams.windowServer, *seams.accessibility});
    }
    if (seams.screenCapture && seams.screen && seams.imageEncoder) {
        screenshots_ = std::make_unique<ScreenshotTool>(
            ScreenshotTool::Setup{*seams.screenCapture, *seams.screen, *seams.imageEncoder});
        compare_ = std::make_unique<ScreenCompareTool>(
            ScreenCompareTool::Setup{*seams.screenCapture, *seams.screen, *seams.imageEncoder});
    }
}

std::optional<ToolResult> MCPTools::call(const std::string& name, const ToolArguments& arguments) {
    using Operation = std::function<ToolResult(MCPTools&, const ToolArguments&)>;
    static const std::map<std::string, Operation, std::less<>> operations = {
        {"send_agent_message", [](auto& t, const auto& a) { return t.mail_.sendMessage(a); }},
        {"read_agent_messages", [](auto& t, const auto& a) { return t.mail_.readMessages(a); }},
    };
    using Speech = ToolResult (SpeechTool::*)(const ToolArguments&);
    static const std::map<std::string, Speech, std::less<>> speech = {
        {"speak", &SpeechTool::speak},
        {"stop_speaking", &SpeechTool::stopSpeaking},
        {"listen", &SpeechTool::listen},
        {"list_voices", &SpeechTool::listVoices},
        {"list_input_devices", &SpeechTool::listInputDevices}};
    using Permissions = ToolResult (PermissionTool::*)(const ToolArguments&);
    static const std::map<std::string, Permissions, std::less<>> permissions = {
        {"check_permissions", &PermissionTool::checkPermissions},
        {"request_permission", &PermissionTool::requestPermission}};
    using Shell = ToolResult (ShellTool::*)(const ToolArguments&);
    static const std::map<std::string, Shell, std::less<>> shell = {
        {"run_shell", &ShellTool::runShell}, {"open_url", &ShellTool::openURL}};
    using Windows = ToolResult (WindowManagerTool::*)(const ToolArguments&);
    static const std::map<std::string, Windows, std::less<>> windows = {
        {"get_windows", &WindowManagerTool::getWindows},
        {"move_window", &WindowManagerTool::moveWindow},
        {"focus_window", &WindowManagerTool::focusWindow},
        {"activate_app", &WindowManagerTool::activateApp},
        {"list_apps", &WindowManagerTool::listApps}};
    using Reader = ToolResult (ScreenReaderTool::*)(const ToolArguments&);
    static const std::map<std::string, Reader, std::less<>> reader = {
        {"read_screen", &ScreenReaderTool::readScreen},
        {"find_element", &ScreenReaderTool::findElement},
        {"click_element", &ScreenReaderTool::clickElement},
        {"click_menu", &ScreenReaderTool::clickMenu}};
    if (const auto found = windows.find(name); found != windows.end() && windows_)
        return ((*windows_).*(found->second))(arguments);
    if (const auto found = reader.find(name); found != reader.end() && reader_)
        return ((*reader_).*(found->second))(arguments);
    if (name == "wait_until")
        return wait_ ? std::optional(wait_->waitUntil(arguments)) : std::nullopt;
    if (name == "get_frontmost_blocker")
        return blockers_ ? std::optional(blockers_->getFrontmostBlocker(arguments)) : std::nullopt;
    if (name == "dismiss_dialog")
        return blockers_ ? std::optional(blockers_->dismissDialog(arguments)) : std::nullopt;
    if (name == "screenshot")
        return screenshots_ ? std::optional(screenshots_->takeScreenshot(arguments)) : std::nullopt;
    if (name == "compare_screenshots")
        return compare_ ? std::optional(compare_->compareScreenshots(arguments)) : std::nullopt;
    if (name == "shell_session")
        return sessions_ ? std::optional(sessions_->handle(arguments)) : std::nullopt;
    if (const auto found = shell.find(name); found != shell.end() && shell_)
        return ((*shell_).*(found->second))(arguments);
    if (name == "query_log")
        return logs_ ? std::optional(logs_->queryLog(arguments)) : std::nullopt;
    if (const auto found = operations.find(name); found != operations.end())
        return found->second(*this, arguments);
    if (const auto found = speech.find(name); found != speech.end() && speech_)
        return ((*speech_).*(found->second))(arguments);
    if (const auto found = permissions.find(name); found != permissions.end() && permissions_)
        return ((*permissions_).*(found->second))(arguments);
    return std::nullopt;
}

}  // namespace qivra::mcp
