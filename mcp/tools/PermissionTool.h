#pragma once

#include "mcp/ToolResults.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/accessibility/DesktopPermissions.h"
#include "platform/speech/SpeechPermissionProbe.h"

namespace qivra::mcp {

// check_permissions and request_permission on a Linux desktop: accessibility
// is the AT-SPI bus answering, screen recording a display that lets us
// capture its root window, microphone and speech recognition what the speech
// permission probe says. Nothing here sends the user to another system's
// settings. Workers only (the probes wait on the bus and the display).
class PermissionTool {
public:
    struct Setup {
        platform::Accessibility& accessibility;
        platform::DesktopPermissions& desktop;
        platform::SpeechPermissionProbe& speech;
    };

    explicit PermissionTool(Setup setup) : setup_(setup) {}

    ToolResult checkPermissions(const ToolArguments& arguments);
    ToolResult requestPermission(const ToolArguments& arguments);

private:
    Setup setup_;
};

}  // namespace qivra::mcp
