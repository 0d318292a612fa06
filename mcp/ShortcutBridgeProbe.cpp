#include "mcp/ShortcutBridgeProbe.h"

namespace qivra::mcp {

remote::BridgeStatus shortcutBridgeStatus(const platform::AppPaths& paths) {
    return remote::probeStatus(paths.supportFolder() / "mcp-bridge.sock",
                               paths.supportFolder() / "mcp-bridge.pid");
}

}  // namespace qivra::mcp
