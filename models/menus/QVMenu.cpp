#include "models/menus/QVMenu.h"

namespace qivra {

QVMenu QVMenu::defaultMainMenu(EntityID id) {
    const auto builtIn = [](BuiltInMenuItem item) {
        return MenuItem{MenuItemType::builtIn, true, MenuItemParams::builtIn(item)};
    };
    const MenuItem separator{MenuItemType::separator, true, MenuItemParams::separator()};
    QVMenu menu;
    menu.id = id;
    menu.name = "Main Menu";
    menu.inBar = true;
    menu.imageInBar = true;
    menu.nameInBar = false;
    menu.isMainMenu = true;
    // No quit entry: the application appends its own.
    menu.items = {
        builtIn(BuiltInMenuItem::statusLine),          separator,
        builtIn(BuiltInMenuItem::runningApplications), builtIn(BuiltInMenuItem::allShortcuts),
        builtIn(BuiltInMenuItem::recentActivity),      separator,
        builtIn(BuiltInMenuItem::speechControls),      separator,
        builtIn(BuiltInMenuItem::openEditor),          builtIn(BuiltInMenuItem::openManual),
        builtIn(BuiltInMenuItem::preferences),
    };
    return menu;
}

void encodeFields(coding::Fields& out, const MenuItemParams& params) {
    const auto name = MenuItemParams::caseNames[static_cast<std::size_t>(params.kind)];
    switch (params.kind) {
        case MenuItemParams::Case::separator:
            out.putCase(name);
            break;
        case MenuItemParams::Case::shortcutRef:
        case MenuItemParams::Case::actionRef:
        case MenuItemParams::Case::submenuRef:
            out.putCase(name, params.id);
            break;
        case MenuItemParams::Case::labeledSeparator:
            out.putCase(name, params.label);
            break;
        case MenuItemParams::Case::builtIn:
            out.putCase(name, params.item);
            break;
    }
}

void from_json(const Json& in, MenuItemParams& params) {
    using Case = MenuItemParams::Case;
    const auto name = coding::payloadCase(in, MenuItemParams::caseNames);
    Case kind = Case::separator;
    for (std::size_t i = 0; i < MenuItemParams::caseNames.size(); ++i)
        if (MenuItemParams::caseNames[i] == name) kind = static_cast<Case>(i);
    switch (kind) {
        case Case::separator:
            coding::expectPayloadless(in, name);
            params = MenuItemParams::separator();
            break;
        case Case::shortcutRef:
        case Case::actionRef:
        case Case::submenuRef:
            params = {kind, coding::payload<EntityID>(in, name)};
            break;
        case Case::labeledSeparator:
            params = MenuItemParams::labeledSeparator(coding::payload<std::string>(in, name));
            break;
        case Case::builtIn:
            params = MenuItemParams::builtIn(coding::payload<BuiltInMenuItem>(in, name));
            break;
    }
}

void encodeFields(coding::Fields& out, const MenuItem& item) {
    coding::put(out, "itemType", item.itemType);
    coding::put(out, "isActive", item.isActive);
    coding::put(out, "params", item.params);
}

void from_json(const Json& in, MenuItem& item) {
    item.itemType = coding::required<MenuItemType>(in, "itemType");
    item.isActive = coding::required<bool>(in, "isActive");
    item.params = coding::required<MenuItemParams>(in, "params");
}

void encodeFields(coding::Fields& out, const QVMenu& menu) {
    coding::put(out, "id", menu.id);
    coding::put(out, "name", menu.name);
    coding::putIfPresent(out, "iconData", menu.iconData);
    coding::putIfPresent(out, "barSymbolName", menu.barSymbolName);
    coding::put(out, "inBar", menu.inBar);
    coding::put(out, "imageInBar", menu.imageInBar);
    coding::put(out, "imageIsTemplate", menu.imageIsTemplate);
    coding::put(out, "nameInBar", menu.nameInBar);
    coding::put(out, "showImage", menu.showImage);
    coding::put(out, "showCombo", menu.showCombo);
    coding::put(out, "items", menu.items);
    coding::put(out, "contexts", menu.contexts);
    coding::put(out, "launchers", menu.launchers);
    coding::putIfPresent(out, "editorRect", menu.editorRect);
    coding::put(out, "isMainMenu", menu.isMainMenu);
}

void from_json(const Json& in, QVMenu& menu) {
    const QVMenu defaults;
    menu.id = coding::required<EntityID>(in, "id");
    menu.name = coding::required<std::string>(in, "name");
    menu.iconData = coding::ifPresent<Bytes>(in, "iconData");
    menu.barSymbolName = coding::ifPresent<std::string>(in, "barSymbolName");
    menu.inBar = coding::withDefault(in, "inBar", defaults.inBar);
    menu.imageInBar = coding::withDefault(in, "imageInBar", defaults.imageInBar);
    menu.imageIsTemplate = coding::withDefault(in, "imageIsTemplate", defaults.imageIsTemplate);
    menu.nameInBar = coding::withDefault(in, "nameInBar", defaults.nameInBar);
    menu.showImage = coding::withDefault(in, "showImage", defaults.showImage);
    menu.showCombo = coding::withDefault(in, "showCombo", defaults.showCombo);
    menu.items = coding::withDefault(in, "items", defaults.items);
    menu.contexts = coding::withDefault(in, "contexts", defaults.contexts);
    menu.launchers = coding::withDefault(in, "launchers", defaults.launchers);
    menu.editorRect = coding::ifPresent<std::string>(in, "editorRect");
    menu.isMainMenu = coding::withDefault(in, "isMainMenu", defaults.isMainMenu);
}

}  // namespace qivra
