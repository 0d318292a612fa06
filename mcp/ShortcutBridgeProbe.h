#pragma once

#include "engine/remote/LocalSocket.h"
#include "platform/paths/AppPaths.h"

namespace qivra::mcp {

// Whether the application's shortcut bridge socket (mcp-bridge.sock with its
// pid file in the support folder) can be reached. Any thread.
remote::BridgeStatus shortcutBridgeStatus(const platform::AppPaths& paths);

}  // namespace qivra::mcp
