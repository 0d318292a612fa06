#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "models/commands/ActionPlugin.h"
#include "platform/focus/FocusService.h"
#include "platform/script/ScriptHost.h"
#include "platform/time/Sleeper.h"
#include "plugins/files-system/focus/ControlCenterFocus.h"

namespace qivra::plugins {

// "FocusModeAction": toggles Do Not Disturb, turns it on, turns any Focus
// off, or turns on a mode the user names. It reads the state from the
// desktop's switch (FocusService), else from the Focus files under the
// home folder, and changes it through the switch, then Control Center,
// then the Focus menu script. Runs on the calling worker (the desktop's
// services may take a moment). Any thread.
class FocusModePlugin final : public ActionPlugin {
public:
    static constexpr const char* className = "FocusModeAction";
    static constexpr double assertionWaitSeconds = 0.25;
    static constexpr double invalidationWaitSeconds = 0.15;

    FocusModePlugin(platform::FocusService& focus, ControlCenterFocus controlCenter,
                    platform::ScriptHost& scripts, platform::Sleeper& sleeper,
                    std::filesystem::path home)
        : focus_(focus),
          controlCenter_(controlCenter),
          scripts_(scripts),
          sleeper_(sleeper),
          home_(std::move(home)) {}

    std::string_view pluginClass() const override { return className; }
    bool postsInput() const override { return true; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }

    // 0 toggle, 1 enable, 2 disable, 3 set by name; another integer as given.
    static std::int64_t resolvedActionType(const AnyCodableMap& data);
    // The first Focus name that is not blank, trimmed.
    static std::string focusName(const AnyCodableMap& data);

private:
    platform::FocusState currentState();
    PluginResult turnOn(const std::string& name, const std::string& identifier,
                        const std::stop_token& stop);
    PluginResult turnOff(const std::stop_token& stop);
    // The failure once every way has failed: the switch's reason when it gave one.
    PluginResult couldNotChange(const std::optional<std::string>& reason) const;
    bool wait(double seconds, const std::stop_token& stop);

    platform::FocusService& focus_;
    ControlCenterFocus controlCenter_;
    platform::ScriptHost& scripts_;
    platform::Sleeper& sleeper_;
    std::filesystem::path home_;
};

}  // namespace qivra::plugins
