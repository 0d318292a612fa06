#pragma once

#include "mcp/ToolResults.h"
#include "mcp/tools/ScreenReaderTool.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/windows/WindowServer.h"

namespace qivra::mcp {

// get_frontmost_blocker lists windows that block the desktop (above the
// normal layer, titled like a prompt, or owned by a system dialog process),
// highest layer first; dismiss_dialog presses a button of the frontmost
// one. Stateless; any thread.
class BlockerTool {
public:
    struct Setup {
        const platform::WindowServer& windows;
        platform::Accessibility& accessibility;
    };
    explicit BlockerTool(Setup setup) : seams_(setup) {}

    ToolResult getFrontmostBlocker(const ToolArguments& arguments);
    ToolResult dismissDialog(const ToolArguments& arguments);

    // The first button below `element` (itself included, at most 12 levels
    // down) whose title contains `title`, ignoring case.
    platform::AXElement findButton(const platform::AXElement& element, std::string_view title,
                                   int depth, ElementWalk& walk);

private:
    Setup seams_;
};

}  // namespace qivra::mcp
