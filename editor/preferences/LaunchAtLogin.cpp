#include "editor/preferences/LaunchAtLogin.h"

#include "platform/log/SystemLog.h"

namespace qivra::editor {

std::optional<std::string> setLaunchAtLogin(platform::LoginItems& items, bool launch) {
    auto failure = launch ? items.registerItem() : items.unregisterItem();
    if (failure) platform::systemLog("Launch at login failed: " + *failure);
    return failure;
}

}  // namespace qivra::editor
