#include "mcp/tools/MCPTools.h"

#include <functional>
#include <map>

#include "mcp/MCPServer.h"
#include "platform/system/UserAccount.h"
#include "platform/time/ThreadWorkers.h"

namespace qivra::mcp {

namespace {

const platform::Clock& systemClock() {
    static const platform::SystemClock clock;
    return clock;
}

platform::BackgroundQueue& ownThreads() {
    static platform::ThreadWorkers workers;
    return workers;
}

// The outer frame of window `id` among the windows of the running
// applications.
std::optional<platform::ScreenRect> workspaceWindowFrame(const platform::Workspace& workspace,
                                                         std::int64_t id) {
    for (const auto& application : workspace.runningApplications())
        for (const auto& window : workspace.windows(application.pid))
            if (static_cast<std::int64_t>(window.id) == id) return window.frame;
    return std::nullopt;
}

}  // namespace

MCPTools::MCPTools(const MCPServerContext& context, MCPChildProcesses& children)
    : seams_(context.seams),
      mail_(context.paths.supportFolder() / "agent-mail", context.identity,
            context.seams.wallClock ? *context.seams.wallClock : systemClock()) {
    const auto& seams = context.seams;
    if (seams.processes) {
        const auto home = platform::AppPaths::homeFolder(context.environment);
        shell_ = std::make_unique<ShellTool>(
            ShellTool::Setup{*seams.processes, children, home,
                             [&diagnostics = context.diagnostics](std::string_view line) {
                                 diagnostics.logDiagnostic(line);
                             }});
        const auto account = platform::currentUserAccount();
        sessions_ = std::make_unique<ShellSessionTool>(ShellSessionTool::Setup{
            *seams.processes, children, context.policy, home, context.sleeper,
            seams.clock ? *seams.clock : platform::steadyClock(),
            account ? std::optional(account->shell) : std::nullopt, context.environment});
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
        permissions_ = std::make_unique<PermissionTool>(PermissionTool::Setup{
            *seams.accessibility, *seams.desktop, *seams.speechPermissions, seams.sessionLimit});
    if (seams.logStore)
        logs_ = std::make_unique<LogQueryTool>(*seams.logStore,
                                               seams.wallClock ? *seams.wallClock : systemClock());
    if (seams.windowServer && seams.workspace && seams.accessibility) {
        windows_ = std::make_unique<WindowManagerTool>(
            WindowManagerTool::Setup{*seams.windowServer, *seams.workspace, *seams.accessibility,
                                     context.sleeper, seams.screen});
        reader_ = std::make_unique<ScreenReaderTool>(
            ScreenReaderTool::Setup{*seams.workspace, *seams.accessibility, context.sleeper});
        wait_ = std::make_unique<WaitTool>(
            WaitTool::Setup{*windows_, *reader_, context.sleeper,
                            seams.clock ? *seams.clock : platform::steadyClock()});
        blockers_ = std::make_unique<BlockerTool>(
            BlockerTool::Setup{*seams.windowServer, *seams.accessibility});
    }
    if (seams.screenCapture && seams.screen && seams.imageEncoder) {
        const CaptureSeams capture{*seams.screenCapture, *seams.screen, *seams.imageEncoder};
        screenshots_ = std::make_unique<ScreenshotTool>(capture);
        compare_ = std::make_unique<ScreenCompareTool>(capture);
    }
    if (seams.keys)
        keyboard_ = std::make_unique<KeyboardTool>(
            KeyboardTool::Setup{*seams.keys, seams.clipboard, context.sleeper});
    if (seams.clipboard) clipboard_ = std::make_unique<ClipboardTool>(*seams.clipboard);
    if (seams.pointer) {
        std::function<std::optional<platform::ScreenRect>(std::int64_t)> windowFrame;
        if (seams.workspace)
            windowFrame = [&workspace = *seams.workspace](std::int64_t id) {
                return workspaceWindowFrame(workspace, id);
            };
        mouse_ = std::make_unique<MouseTool>(
            MouseTool::Setup{*seams.pointer, context.sleeper, std::move(windowFrame)});
    }
    if (seams.workspace && seams.launcher)
        apps_ = std::make_unique<AppLifecycleTool>(AppLifecycleTool::Setup{
            *seams.workspace, *seams.launcher, context.sleeper, ownThreads(),
            platform::AppPaths::homeFolder(context.environment)});
}

std::optional<std::string> MCPTools::cannotAct(std::string_view name) const {
    static const ToolNameSet keyboard = {"type_text", "press_key"};
    static const ToolNameSet pointer = {"click", "mouse_move", "mouse_drag", "mouse_scroll"};
    static const ToolNameSet clipboard = {"get_clipboard", "set_clipboard"};
    static const ToolNameSet windows = {"focus_window", "activate_app", "move_window",
                                        "tile_window"};
    static const ToolNameSet elements = {"read_screen", "find_element",   "click_element",
                                         "click_menu",  "dismiss_dialog", "get_frontmost_blocker"};
    std::optional<platform::SeamStatus> status;
    if (keyboard.contains(name) && seams_.keys) status = seams_.keys->status();
    if (pointer.contains(name) && seams_.pointer) status = seams_.pointer->status();
    if (clipboard.contains(name) && seams_.clipboard) status = seams_.clipboard->status();
    if (windows.contains(name) && seams_.workspace) status = seams_.workspace->status();
    if (name == "listen" && seams_.audioInput) status = seams_.audioInput->status();
    // A missing permission is the tool's to report; a missing bus is not.
    if (elements.contains(name) && seams_.accessibility) {
        status = seams_.accessibility->status();
        status->allowed = true;
    }
    if (!status || status->usable()) return std::nullopt;
    return status->message.empty() ? "The desktop cannot carry out '" + std::string(name) + "' now."
                                   : status->message;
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
        {"list_apps", &WindowManagerTool::listApps},
        {"tile_window", &WindowManagerTool::tileWindow}};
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
    using Keyboard = ToolResult (KeyboardTool::*)(const ToolArguments&);
    static const std::map<std::string, Keyboard, std::less<>> keyboard = {
        {"type_text", &KeyboardTool::typeText}, {"press_key", &KeyboardTool::pressKey}};
    using Clipboard = ToolResult (ClipboardTool::*)(const ToolArguments&);
    static const std::map<std::string, Clipboard, std::less<>> clipboard = {
        {"get_clipboard", &ClipboardTool::getClipboard},
        {"set_clipboard", &ClipboardTool::setClipboard}};
    using Mouse = ToolResult (MouseTool::*)(const ToolArguments&);
    static const std::map<std::string, Mouse, std::less<>> mouse = {
        {"click", &MouseTool::click},
        {"mouse_move", &MouseTool::mouseMove},
        {"mouse_drag", &MouseTool::mouseDrag},
        {"mouse_scroll", &MouseTool::mouseScroll}};
    using Apps = ToolResult (AppLifecycleTool::*)(const ToolArguments&);
    static const std::map<std::string, Apps, std::less<>> apps = {
        {"launch_app", &AppLifecycleTool::launchApp},
        {"kill_app", &AppLifecycleTool::killApp},
        {"list_app_instances", &AppLifecycleTool::listAppInstances}};
    if (const auto found = keyboard.find(name); found != keyboard.end() && keyboard_)
        return ((*keyboard_).*(found->second))(arguments);
    if (const auto found = clipboard.find(name); found != clipboard.end() && clipboard_)
        return ((*clipboard_).*(found->second))(arguments);
    if (const auto found = mouse.find(name); found != mouse.end() && mouse_)
        return ((*mouse_).*(found->second))(arguments);
    if (const auto found = apps.find(name); found != apps.end() && apps_)
        return ((*apps_).*(found->second))(arguments);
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
