#pragma once

#include <memory>
#include <optional>
#include <string>

#include "mcp/ToolResults.h"
#include "mcp/tools/AgentMailTool.h"
#include "mcp/tools/AppLifecycleTool.h"
#include "mcp/tools/BlockerTool.h"
#include "mcp/tools/ClipboardTool.h"
#include "mcp/tools/KeyboardTool.h"
#include "mcp/tools/LogQueryTool.h"
#include "mcp/tools/MouseTool.h"
#include "mcp/tools/PermissionTool.h"
#include "mcp/tools/ScreenCompareTool.h"
#include "mcp/tools/ScreenReaderTool.h"
#include "mcp/tools/ScreenshotTool.h"
#include "mcp/tools/ShellSessionTool.h"
#include "mcp/tools/ShellTool.h"
#include "mcp/tools/SpeechTool.h"
#include "mcp/tools/ToolSeams.h"
#include "mcp/tools/WaitTool.h"
#include "mcp/tools/WindowManagerTool.h"

namespace qivra::mcp {

struct MCPServerContext;
class MCPChildProcesses;

// The tool objects of one server and the names they answer to. A tool whose
// seams the server was not given is left out (its calls say it is not
// available).
class MCPTools {
public:
    MCPTools(const MCPServerContext& context, MCPChildProcesses& children);

    // The result of the tool `name`, or nothing when none of these is it.
    std::optional<ToolResult> call(const std::string& name, const ToolArguments& arguments);
    // Why the tool `name` cannot act now (no display, no accessibility bus,
    // no audio device), as the seam it needs reports it; nothing when it
    // can, or when its seam was not given. Asked before anyone is asked to
    // approve the call.
    std::optional<std::string> cannotAct(std::string_view name) const;

private:
    const ToolSeams& seams_;
    std::unique_ptr<ShellTool> shell_;
    std::unique_ptr<ShellSessionTool> sessions_;
    AgentMailTool mail_;
    std::unique_ptr<SpeechTool> speech_;
    std::unique_ptr<PermissionTool> permissions_;
    std::unique_ptr<LogQueryTool> logs_;
    std::unique_ptr<WindowManagerTool> windows_;
    std::unique_ptr<ScreenReaderTool> reader_;
    std::unique_ptr<WaitTool> wait_;
    std::unique_ptr<BlockerTool> blockers_;
    std::unique_ptr<ScreenshotTool> screenshots_;
    std::unique_ptr<ScreenCompareTool> compare_;
    std::unique_ptr<KeyboardTool> keyboard_;
    std::unique_ptr<ClipboardTool> clipboard_;
    std::unique_ptr<MouseTool> mouse_;
    std::unique_ptr<AppLifecycleTool> apps_;
};

}  // namespace qivra::mcp
