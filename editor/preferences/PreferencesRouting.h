#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "models/preferences/AppPreferenceKeys.h"

namespace qivra::editor {

// The six tabs of the Preferences window's top bar, in their order.
enum class PreferencesPrimaryTab { general, palettes, speechAndSound, permissions, coach, about };

// The page the window shows for a route.
enum class PreferencesPane {
    general,
    commands,
    shortcuts,
    menus,
    palettes,
    audio,
    speech,
    coach,
    about,
    permissions,
};

struct PrimaryTabEntry {
    PreferencesPrimaryTab tab;
    std::string_view title;
    std::string_view icon;  // a symbol name (SymbolIcons)
};

// One segment of a sub-tab bar and the route it stands for.
struct PreferencesSegment {
    std::string_view title;
    PreferencesTab route;
};

// Which pane the stored route "qvSelectedPreferencesTab" selects, and what
// each click of the window's bars writes there. Pure functions: the window
// reads the route afresh each time and never writes back what it only read.
namespace PreferencesRouting {

const std::array<PrimaryTabEntry, 6>& primaryTabs();

// The route a stored value stands for: an integer that is a route's number,
// else (absent, another number, any other type) general.
PreferencesTab currentRoute(const std::optional<nlohmann::json>& stored);
PreferencesPrimaryTab primaryTabOf(PreferencesTab route);
PreferencesPane paneOf(PreferencesTab route);

// What choosing `chosen` in the top bar stores while `current` shows:
// nothing when the route stays (the tab already shows one of its panes).
std::optional<PreferencesTab> routeOnChoosing(PreferencesPrimaryTab chosen, PreferencesTab current);

// The sub-tab bar of a primary tab; empty for tabs without one.
const std::vector<PreferencesSegment>& segments(PreferencesPrimaryTab tab);
// The segment marked while `current` shows, as its index in segments();
// nothing when none is (no bar, or the Speech pane reached by 12 or 13).
std::optional<std::size_t> markedSegment(PreferencesTab current);

// The manual section the footer's help opens on a primary tab; empty: the
// manual's start.
std::string_view helpChapter(PreferencesPrimaryTab tab);

}  // namespace PreferencesRouting

}  // namespace qivra::editor
