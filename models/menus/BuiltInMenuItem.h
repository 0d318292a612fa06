#pragma once

#include <array>
#include <string_view>

#include "models/json/Coding.h"

namespace qivra {

// The product's own menu entries, stored by their case name.
enum class BuiltInMenuItem {
    statusLine,
    allShortcuts,
    recentActivity,
    runningApplications,
    speechControls,
    openEditor,
    openManual,
    preferences,
    quit,
};

template <>
struct coding::RawCoding<BuiltInMenuItem> {
    static constexpr std::string_view typeName = "BuiltInMenuItem";
    static constexpr std::array<RawCase<BuiltInMenuItem, std::string_view>, 9> cases{{
        {BuiltInMenuItem::statusLine, "statusLine"},
        {BuiltInMenuItem::allShortcuts, "allShortcuts"},
        {BuiltInMenuItem::recentActivity, "recentActivity"},
        {BuiltInMenuItem::runningApplications, "runningApplications"},
        {BuiltInMenuItem::speechControls, "speechControls"},
        {BuiltInMenuItem::openEditor, "openEditor"},
        {BuiltInMenuItem::openManual, "openManual"},
        {BuiltInMenuItem::preferences, "preferences"},
        {BuiltInMenuItem::quit, "quit"},
    }};
};

// The text the editor shows for the entry.
std::string_view displayName(BuiltInMenuItem item);
// The system symbol image shown with it.
std::string_view iconName(BuiltInMenuItem item);

// Images a menu can show in the menu bar; the raw value is the symbol name
// stored in QVMenu::barSymbolName.
enum class MenuBarIconPreset { bolt, doubleBolt, star, gear, app, flame, heart, flag };

template <>
struct coding::RawCoding<MenuBarIconPreset> {
    static constexpr std::string_view typeName = "MenuBarIconPreset";
    static constexpr std::array<RawCase<MenuBarIconPreset, std::string_view>, 8> cases{{
        {MenuBarIconPreset::bolt, "bolt.fill"},
        {MenuBarIconPreset::doubleBolt, "bolt.horizontal.fill"},
        {MenuBarIconPreset::star, "star.fill"},
        {MenuBarIconPreset::gear, "gearshape.fill"},
        {MenuBarIconPreset::app, "app.fill"},
        {MenuBarIconPreset::flame, "flame.fill"},
        {MenuBarIconPreset::heart, "heart.fill"},
        {MenuBarIconPreset::flag, "flag.fill"},
    }};
};

std::string_view displayName(MenuBarIconPreset preset);

}  // namespace qivra
