#include "models/menus/BuiltInMenuItem.h"

namespace qivra {

namespace {

struct BuiltInLook {
    std::string_view displayName;
    std::string_view iconName;
};

// In the enumeration's order.
constexpr std::array<BuiltInLook, 9> builtInLooks{{
    {"Status Line (Running/Stopped)", "bolt.fill"},
    {"All Active Shortcuts", "list.bullet"},
    {"Recent Activity", "clock"},
    {"Running Applications", "app.dashed"},
    {"Speech Controls", "waveform"},
    {"Open Editor", "pencil.and.outline"},
    {"Open Manual", "book"},
    {"Preferences", "gearshape"},
    {"Quit Qivra Pro", "power"},
}};

constexpr std::array<std::string_view, 8> presetNames{
    "Lightning Bolt", "Double Bolt", "Star", "Gear", "App", "Flame", "Heart", "Flag"};

}  // namespace

std::string_view displayName(BuiltInMenuItem item) {
    return builtInLooks[static_cast<std::size_t>(item)].displayName;
}

std::string_view iconName(BuiltInMenuItem item) {
    return builtInLooks[static_cast<std::size_t>(item)].iconName;
}

std::string_view displayName(MenuBarIconPreset preset) {
    return presetNames[static_cast<std::size_t>(preset)];
}

}  // namespace qivra
