#include "plugins/files-system/network/NetworkPlugin.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>
#include <utility>

#include "models/text/LocalizedContains.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"
#include "platform/text/UrlText.h"
#include "plugins/files-system/network/NetworkAddress.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

namespace {

enum Code : std::int64_t { switchCode = 1, menuCode = 2, mountCode = 3 };

constexpr std::array<std::pair<std::string_view, std::int64_t>, 10> commandNames{{
    {"switchLocation", switchCode},
    {"location", switchCode},
    {"config", switchCode},
    {"switch", switchCode},
    {"locationsMenu", menuCode},
    {"showLocations", menuCode},
    {"configMenu", menuCode},
    {"menu", menuCode},
    {"mountVolume", mountCode},
    {"mount", mountCode},
}};

constexpr std::array<std::string_view, 5> supportedSchemes{"smb", "afp", "nfs", "http", "https"};

bool sameLocation(std::string_view a, std::string_view b) {
    return localizedCaseInsensitiveCompare(a, b) == 0;
}

}  // namespace

std::int64_t NetworkPlugin::resolvedActionType(const AnyCodableMap& data) {
    if (const auto name = stringParameter(data, "subAction")) {
        for (const auto& [accepted, code] : commandNames)
            if (accepted == *name) return code;
    }
    return commandNumber(data);
}

std::string NetworkPlugin::locationName(const AnyCodableMap& data) {
    return platform::trimmedWhitespace(
        firstString(data, {"locationName", "location", "Config"}).value_or(""));
}

std::string NetworkPlugin::mountURLString(const AnyCodableMap& data) {
    return network::joinServer(firstString(data, {"server", "Server"}).value_or(""),
                               firstString(data, {"directory", "Directory"}).value_or(""));
}

std::vector<std::string> NetworkPlugin::locationNames() const {
    std::vector<std::string> names;
    for (const std::string& name : locations_.names()) {
        std::string trimmed = platform::trimmedWhitespace(name);
        if (!trimmed.empty()) names.push_back(std::move(trimmed));
    }
    std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
        return localizedCaseInsensitiveCompare(a, b) < 0;
    });
    return names;
}

std::optional<std::string> NetworkPlugin::currentNetworkLocation() const {
    const auto current = locations_.current();
    if (!current) return std::nullopt;
    std::string trimmed = platform::trimmedWhitespace(*current);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

std::optional<std::string> NetworkPlugin::validate(const AnyCodableMap& data) const {
    switch (resolvedActionType(data)) {
        case mountCode: {
            const std::string address = mountURLString(data);
            if (address.empty())
                return "Enter a server address, for example smb://fileserver.local";
            if (!platform::isURLText(address)) return "Invalid server address: " + address;
            return std::nullopt;
        }
        case menuCode:
            return std::nullopt;
        case switchCode:
            break;
        default:
            return "Unknown network command. Choose one from the menu.";
    }
    const std::string name = locationName(data);
    if (name.empty())
        return "Enter a network location name (a connection of the network settings).";
    const auto names = locationNames();
    if (names.empty()) return "No network locations were found.";
    if (std::none_of(names.begin(), names.end(), [&](const std::string& listed) {
            return platform::equalsIgnoringCase(listed, name);
        }))
        return "No network location named “" + name + "”. Check the name in the network settings.";
    return std::nullopt;
}

PluginResult NetworkPlugin::switchLocation(const std::string& typed) const {
    const std::string name = platform::trimmedWhitespace(typed);
    if (name.empty()) return PluginResult::failure("Choose a network location first");
    if (const auto current = currentNetworkLocation(); current && sameLocation(*current, name))
        return PluginResult::successWithOutput("Network location “" + name +
                                               "” is already active.");
    if (const auto failure = locations_.activate(name)) {
        const std::string reason = platform::trimmedWhitespace(*failure);
        if (!reason.empty()) return PluginResult::failure(reason);
        return PluginResult::failure("Could not switch to network location “" + name + "”.");
    }
    return PluginResult::successWithOutput("Switched to network location “" + name + "”.");
}

PluginResult NetworkPlugin::showLocationsMenu() const {
    const auto names = locationNames();
    if (names.empty())
        return PluginResult::failure("NetworkManager did not report any network locations");
    if (menus_ == nullptr) return PluginResult::success();
    const auto current = currentNetworkLocation();
    std::optional<std::string> chosen;
    std::vector<platform::PopupMenuItem> items;
    for (const std::string& name : names) {
        platform::PopupMenuItem item;
        item.title = name;
        item.checked = current && sameLocation(*current, name);
        item.action = [&chosen, name] { chosen = name; };
        items.push_back(std::move(item));
    }
    main_.runOnMainAndWait([&] { menus_->show(items); });
    // Switched here, on the worker: the network service may take a moment.
    if (!chosen) return PluginResult::success();
    return switchLocation(*chosen);
}

PluginResult NetworkPlugin::mountVolume(const AnyCodableMap& data, const std::stop_token& stop) {
    auto url = network::mountURL(mountURLString(data));
    if (!url)
        return PluginResult::failure("Enter a valid server such as smb://fileserver.local/Shared");
    const std::string scheme = platform::lowercased(platform::urlScheme(*url).value_or(""));
    if (std::find(supportedSchemes.begin(), supportedSchemes.end(), scheme) ==
        supportedSchemes.end())
        return PluginResult::failure(
            "Unsupported network-volume scheme. Use smb, afp, nfs, http, or https.");
    // A password typed into the address goes to the mount operation, never in the address.
    if (auto split = network::passwordInAddress(*url)) url = std::move(split->address);
    const std::string password = passwords_.resolve(data);
    const auto user = firstString(data, {"username", "User"});
    const auto outcome = mounter_.mount(
        *url, user, password.empty() ? std::nullopt : std::optional<std::string>(password), stop);
    if (outcome.status == platform::MountOutcome::cancelled)
        return PluginResult::failure("Mount cancelled");
    if (outcome.status < 0)
        return PluginResult::failure("Could not mount volume (system error " +
                                     std::to_string(outcome.status) + ")");
    if (outcome.status > 0)
        return PluginResult::failure(
            "Could not mount volume: " + std::generic_category().message(outcome.status) + " (" +
            std::to_string(outcome.status) + ")");
    if (outcome.mountPoints.empty()) return PluginResult::successWithOutput("Mounted " + *url);
    std::string joined;
    for (const std::string& point : outcome.mountPoints)
        joined += (joined.empty() ? "" : ", ") + point;
    return PluginResult::successWithOutput("Mounted at " + joined);
}

PluginResult NetworkPlugin::execute(const AnyCodableMap& data, std::stop_token stop) {
    if (auto message = validate(data)) return PluginResult::failure(*message);
    switch (resolvedActionType(data)) {
        case switchCode:
            return switchLocation(locationName(data));
        case menuCode:
            return showLocationsMenu();
        default:
            return mountVolume(data, stop);
    }
}

}  // namespace qivra::plugins
