#pragma once

#include <optional>
#include <string>

#include "mcp/ToolResults.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/accessibility/DesktopPermissions.h"
#include "platform/speech/SpeechPermissionProbe.h"

namespace qivra::mcp {

// check_permissions and request_permission on a Linux desktop: accessibility
// is the AT-SPI bus answering, screen recording a display that lets us
// capture its root window, microphone and speech recognition what the speech
// permission probe says. Nothing here sends the user to another system's
// settings. In a Wayland session the check says that hotkeys and typing
// reach only X11 windows, whatever is granted. Workers only (the probes wait on the bus and the
// display).
class PermissionTool {
public:
    struct Setup {
        platform::Accessibility& accessibility;
        platform::DesktopPermissions& desktop;
        platform::SpeechPermissionProbe& speech;
        // A Wayland session's limit, named in the check's summary.
        std::optional<std::string> sessionLimit = std::nullopt;
    };

    explicit PermissionTool(Setup setup) : setup_(setup) {}

    ToolResult checkPermissions(const ToolArguments& arguments);
    ToolResult requestPermission(const ToolArguments& arguments);

private:
    Setup setup_;
};

}  // namespace qivra::mcp
