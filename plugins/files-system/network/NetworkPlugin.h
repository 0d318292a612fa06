#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/commands/ActionPlugin.h"
#include "platform/menus/PopupMenuPresenter.h"
#include "platform/network/NetworkLocations.h"
#include "platform/network/VolumeMounter.h"
#include "platform/secrets/SecretStore.h"
#include "platform/time/MainQueue.h"
#include "plugins/files-system/NetworkCredentialStore.h"

namespace qivra::plugins {

// "NetworkShortcut": switches to a named network location, pops up a menu
// of the locations at the pointer and switches to the one chosen, or
// mounts a network volume (its password from the keyring). Runs on the
// calling worker; only the menu is shown on the main thread. Any thread.
class NetworkPlugin final : public ActionPlugin {
public:
    static constexpr const char* className = "NetworkShortcut";

    NetworkPlugin(platform::NetworkLocations& locations, platform::VolumeMounter& mounter,
                  platform::SecretStore& secrets, platform::MainQueue& main,
                  platform::PopupMenuPresenter* menus)
        : locations_(locations),
          mounter_(mounter),
          passwords_(secrets),
          main_(main),
          menus_(menus) {}

    std::string_view pluginClass() const override { return className; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }

    // 1 switch, 2 menu, 3 mount; another integer as given (0 reads as 1).
    static std::int64_t resolvedActionType(const AnyCodableMap& data);
    static std::string locationName(const AnyCodableMap& data);
    // The server and share of the command joined into one address.
    static std::string mountURLString(const AnyCodableMap& data);

    // The locations' names, trimmed, sorted (case ignored), blanks left out.
    std::vector<std::string> locationNames() const;
    std::optional<std::string> currentNetworkLocation() const;

private:
    PluginResult switchLocation(const std::string& name) const;
    PluginResult showLocationsMenu() const;
    PluginResult mountVolume(const AnyCodableMap& data, const std::stop_token& stop);

    platform::NetworkLocations& locations_;
    platform::VolumeMounter& mounter_;
    NetworkCredentialStore passwords_;
    platform::MainQueue& main_;
    platform::PopupMenuPresenter* menus_;
};

}  // namespace qivra::plugins
