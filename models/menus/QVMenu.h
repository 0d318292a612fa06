#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "models/EntityID.h"
#include "models/json/Fields.h"
#include "models/menus/BuiltInMenuItem.h"
#include "models/shortcuts/References.h"

namespace qivra {

enum class MenuItemType { separator = 0, shortcut = 1, action = 2, submenu = 3, builtIn = 4 };

template <>
struct coding::RawCoding<MenuItemType> {
    static constexpr std::string_view typeName = "MenuItemType";
    static constexpr std::array<RawCase<MenuItemType, int>, 5> cases{{
        {MenuItemType::separator, 0},
        {MenuItemType::shortcut, 1},
        {MenuItemType::action, 2},
        {MenuItemType::submenu, 3},
        {MenuItemType::builtIn, 4},
    }};
};

// What a menu entry refers to. Build values with the named constructors: the
// fields a case does not use keep their defaults, so equality compares the
// case and its payload.
struct MenuItemParams {
    enum class Case { separator, shortcutRef, actionRef, submenuRef, labeledSeparator, builtIn };
    static constexpr std::array<std::string_view, 6> caseNames{
        "separator", "shortcutRef", "actionRef", "submenuRef", "labeledSeparator", "builtIn"};

    static MenuItemParams separator() { return {}; }
    static MenuItemParams shortcutRef(EntityID id) { return {Case::shortcutRef, id}; }
    static MenuItemParams actionRef(EntityID id) { return {Case::actionRef, id}; }
    static MenuItemParams submenuRef(EntityID id) { return {Case::submenuRef, id}; }
    static MenuItemParams labeledSeparator(std::string label) {
        return {Case::labeledSeparator, {}, std::move(label)};
    }
    static MenuItemParams builtIn(BuiltInMenuItem item) { return {Case::builtIn, {}, {}, item}; }

    Case kind = Case::separator;
    EntityID id{};                                       // shortcutRef, actionRef, submenuRef
    std::string label{};                                 // labeledSeparator
    BuiltInMenuItem item = BuiltInMenuItem::statusLine;  // builtIn

    friend bool operator==(const MenuItemParams&, const MenuItemParams&) = default;
};

// One entry; whether `itemType` agrees with `params` is not checked.
struct MenuItem {
    MenuItemType itemType = MenuItemType::separator;
    bool isActive = true;
    MenuItemParams params{};

    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

// A status-bar menu. Note the defaults: in-bar flags off, the others on.
struct QVMenu {
    EntityID id{};
    std::string name{};
    std::optional<Bytes> iconData{};
    std::optional<std::string> barSymbolName{};
    bool inBar = false;
    bool imageInBar = false;
    bool imageIsTemplate = true;
    bool nameInBar = true;
    bool showImage = true;
    bool showCombo = true;
    std::vector<MenuItem> items{};
    std::vector<ContextReference> contexts{};
    std::vector<LauncherReference> launchers{};
    std::optional<std::string> editorRect{};
    bool isMainMenu = false;

    // "Main Menu" with the status line, running applications, shortcuts,
    // recent activity, speech, editor, manual and preferences entries.
    static QVMenu defaultMainMenu(EntityID id);

    friend bool operator==(const QVMenu&, const QVMenu&) = default;
};

void encodeFields(coding::Fields& out, const MenuItemParams& params);
void from_json(const Json& in, MenuItemParams& params);
void encodeFields(coding::Fields& out, const MenuItem& item);
void from_json(const Json& in, MenuItem& item);
void encodeFields(coding::Fields& out, const QVMenu& menu);
void from_json(const Json& in, QVMenu& menu);

}  // namespace qivra
