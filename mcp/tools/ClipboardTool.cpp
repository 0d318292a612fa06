#include "mcp/tools/ClipboardTool.h"

#include "platform/clipboard/RestorableTypes.h"
#include "platform/text/Graphemes.h"

namespace qivra::mcp {

std::optional<ToolResult> ClipboardTool::unusable() const {
    const auto status = clipboard_.status();
    if (status.usable()) return std::nullopt;
    return toolErrorResult(status.message, "TOOL_FAILED");
}

ToolResult ClipboardTool::getClipboard(const ToolArguments&) {
    if (auto refusal = unusable()) return *refusal;
    if (auto text = clipboard_.text()) return toolTextResult(std::move(*text));
    std::string types;
    // The content's types once, named without reading their bytes.
    for (const auto& type : platform::restorableTypes(clipboard_.types()))
        types += (types.empty() ? "" : ", ") + type;
    return toolTextResult("(clipboard is empty or contains non-text data: " + types + ")");
}

ToolResult ClipboardTool::setClipboard(const ToolArguments& arguments) {
    const auto text = stringArgument("text", arguments);
    if (!text) return toolErrorResult("Required parameter: text", "TOOL_FAILED");
    if (auto refusal = unusable()) return *refusal;
    clipboard_.setText(*text);
    return toolTextResult("Clipboard set (" + std::to_string(platform::graphemeCount(*text)) +
                          " characters)");
}

}  // namespace qivra::mcp
