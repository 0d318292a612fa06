#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "models/commands/ActionPlugin.h"
#include "platform/system/SystemCommands.h"
#include "platform/trash/Trash.h"

namespace qivra::plugins {

// "SystemShortcut": restart, shut down, sleep, log out, the screen saver,
// the dock's automatic hiding, ejecting disks and emptying the trash,
// each handed to the system's own service. Runs on the calling worker (the
// services may take a moment). Any thread.
class SystemPlugin final : public ActionPlugin {
public:
    static constexpr const char* className = "SystemShortcut";
    static constexpr const char* unknownAction = "Unknown system action. Choose one from the menu.";

    SystemPlugin(platform::SystemCommands& commands, platform::Trash& trash)
        : commands_(commands), trash_(trash) {}

    std::string_view pluginClass() const override { return className; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }

    // The command code: a "subAction" name, else a non-zero "actionType",
    // else (without one) a non-zero "Action"; else 1 (restart) when no name
    // is given, and 0 (no command) for a name that is none.
    static std::int64_t systemCommand(const AnyCodableMap& data);

private:
    platform::SystemCommands& commands_;
    platform::Trash& trash_;
};

}  // namespace qivra::plugins
