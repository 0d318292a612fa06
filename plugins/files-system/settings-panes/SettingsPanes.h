#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qivra::plugins {

// A settings pane as the user sees it and as the settings address names it.
struct SettingsPaneItem {
    std::string_view title;
    std::string_view identifier;
    bool operator==(const SettingsPaneItem&) const = default;

    // The identifier when it is an address already, else the settings
    // address of it.
    std::string urlString() const;
};

// The built-in panes, in the order the command editor offers them.
const std::array<SettingsPaneItem, 35>& settingsPanes();

// A pane name lower-cased, "&" as "and", "-" as a space, white space runs
// as one space and none at either end.
std::string normalizedPaneName(std::string_view name);

// The settings address of a pane name: an address given as such, an
// identifier ("com.…"), a pane title or one of its other names; nothing
// for a pane file's name or a name that matches nothing.
std::optional<std::string> settingsURL(std::string_view name);

}  // namespace qivra::plugins
