#pragma once

#include <optional>

#include "mcp/ToolResults.h"
#include "platform/clipboard/Clipboard.h"

namespace qivra::mcp {

// get_clipboard and set_clipboard on the general clipboard, as plain text.
// On X11 what set_clipboard puts there is served by the server process
// (its Qt loop) while it runs, unless a clipboard manager takes it over.
// The actuation queue only.
class ClipboardTool {
public:
    explicit ClipboardTool(platform::Clipboard& clipboard) : clipboard_(clipboard) {}

    ToolResult getClipboard(const ToolArguments& arguments);
    ToolResult setClipboard(const ToolArguments& arguments);

private:
    // The clipboard's own reason when it cannot be used (no display).
    std::optional<ToolResult> unusable() const;

    platform::Clipboard& clipboard_;
};

}  // namespace qivra::mcp
