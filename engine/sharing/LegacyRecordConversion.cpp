#include "engine/sharing/LegacyPathResolver.h"
#include "engine/sharing/LegacyPlistReader.h"

namespace qivra {

namespace {

using legacy::Record;

// An enumeration case by raw value: an absent key (or a value that is no
// integer) gives `fallback`, an integer outside the cases nothing.
template <class E>
std::optional<E> enumCase(const Record& record, std::string_view key, std::int64_t fallback) {
    return coding::fromRaw<E>(legacy::integer(record, key).value_or(fallback));
}

template <class E>
E enumCaseOr(const Record& record, std::string_view key, E fallback) {
    return enumCase<E>(record, key, coding::toRaw(fallback)).value_or(fallback);
}

std::vector<LauncherReference> launcherReferences(const Record& record, std::string_view key) {
    std::vector<LauncherReference> out;
    for (const Record* element :
         legacy::recordList(record, key).value_or(std::vector<const Record*>{}))
        if (const auto id = legacy::identifier(*element, "cutlauncherID"))
            out.push_back({*id, legacy::flag(*element, "cutlauncheractive").value_or(true)});
    return out;
}

std::vector<ContextReference> contextReferences(const Record& record, std::string_view key) {
    std::vector<ContextReference> out;
    for (const Record* element :
         legacy::recordList(record, key).value_or(std::vector<const Record*>{}))
        if (const auto id = legacy::identifier(*element, "cutcontextID"))
            out.push_back({*id, legacy::flag(*element, "cutcontextactive").value_or(true)});
    return out;
}

template <class T, class Convert>
std::vector<T> convertAll(const Record& record, std::string_view key, Convert convert) {
    std::vector<T> out;
    for (const Record* element :
         legacy::recordList(record, key).value_or(std::vector<const Record*>{}))
        if (auto converted = convert(*element)) out.push_back(std::move(*converted));
    return out;
}

// Key code in bits 0-7, modifier flags in bits 16-31. A negative value has
// no meaning as a key: the trigger is refused rather than guessed at.
bool unpackKey(std::int64_t packed, std::int64_t& keycode, std::uint64_t& modifiers) {
    if (packed < 0) return false;
    keycode = packed & 0xFF;
    modifiers = static_cast<std::uint64_t>(packed) & 0xFFFF0000u;
    return true;
}

std::optional<HotkeyTrigger> hotkeyTrigger(const Record& params) {
    HotkeyTrigger trigger;
    if (!unpackKey(legacy::integer(params, "launcherkeycode").value_or(0), trigger.keycode,
                   trigger.modifiers))
        return std::nullopt;
    const auto second = legacy::integer(params, "launcherkeysecondcode").value_or(0);
    if (second != 0) {
        std::int64_t keycode = 0;
        std::uint64_t modifiers = 0;
        if (!unpackKey(second, keycode, modifiers)) return std::nullopt;
        trigger.secondKeycode = keycode;
        trigger.secondModifiers = modifiers;
    }
    trigger.sequenceTimeout = 0.5f;
    trigger.releaseOnly = legacy::flag(params, "launcherkeyrelease").value_or(false);
    trigger.repeatEnabled = legacy::flag(params, "launcherkeyrepeat").value_or(false);
    trigger.repeatDelay = legacy::decimal(params, "launcherkeyrepeatdelay");
    return trigger;
}

std::optional<DateTrigger> dateTrigger(const Record& params) {
    const auto schedule = enumCase<DateScheduleType>(params, "launcherdatetype", 0);
    const auto overdue = enumCase<DateOverdueAction>(params, "launcherdatewarnover", 0);
    if (!schedule || !overdue) return std::nullopt;
    DateTrigger trigger;
    trigger.schedule = *schedule;
    trigger.time = legacy::text(params, "launcherdatetime").value_or("00:00");
    trigger.days = legacy::integerList(params, "launcherdatedays");
    trigger.overdueAction = *overdue;
    trigger.repeatType = RepeatType::never;
    return trigger;
}

std::optional<USBTrigger> usbTrigger(const Record& params) {
    const auto type = enumCase<USBTriggerType>(params, "launcherusbtype", 0);
    if (!type) return std::nullopt;
    USBTrigger trigger;
    trigger.usbType = *type;
    trigger.vendorID = legacy::integer(params, "launcherusbvendorid").value_or(0);
    trigger.productID = legacy::integer(params, "launcherusbproductid").value_or(0);
    trigger.productName = legacy::text(params, "launcherusbproductname");
    trigger.cookie = legacy::integer(params, "launcherusbcookie");
    trigger.modifiers = legacy::integer(params, "launcherusbmodifiers");
    if (const Record* extra = legacy::dictionary(params, "launcherusbparamsdict"))
        trigger.params = legacy::anyValues(*extra);
    return trigger;
}

template <class E>
std::optional<TriggerType> simpleTrigger(const Record& params, std::string_view key) {
    const auto value = enumCase<E>(params, key, 0);
    return value ? std::optional<TriggerType>(*value) : std::nullopt;
}

template <class T>
std::optional<TriggerType> wrap(const std::optional<T>& trigger) {
    return trigger ? std::optional<TriggerType>(*trigger) : std::nullopt;
}

}  // namespace

std::optional<std::int64_t> LegacyPlistReader::legacyEnumValue(std::int64_t value) {
    if (value < 0 || value > 6) return std::nullopt;
    return value;
}

RunParams LegacyPlistReader::parseRunParams(const Record& record) {
    return {legacy::integer(record, "runrepeatnum").value_or(0),
            legacy::decimal(record, "runrepeatpause").value_or(0)};
}

ResultParams LegacyPlistReader::parseResultParams(const Record& record) {
    auto action = [&](std::string_view key, std::int64_t fallback) {
        const auto raw = legacy::integer(record, key).value_or(fallback);
        const auto value = legacyEnumValue(raw).value_or(fallback);
        return coding::fromRaw<ResultAction>(value).value_or(ResultAction::continueNext);
    };
    return {action("resultsuccess", 0), action("resultfailing", 3),
            legacy::decimal(record, "resultdelay").value_or(0)};
}

std::optional<ActionReference> LegacyPlistReader::parseActionReference(const Record& record) {
    const auto id = legacy::identifier(record, "cutactionID");
    if (!id) return std::nullopt;
    ActionReference reference;
    reference.actionID = *id;
    reference.isActive = legacy::flag(record, "cutactionactive").value_or(true);
    if (const Record* run = legacy::dictionary(record, "cutactionrunparams"))
        reference.runParams = parseRunParams(*run);
    if (const Record* result = legacy::dictionary(record, "cutactionresultparams"))
        reference.resultParams = parseResultParams(*result);
    return reference;
}

std::optional<Shortcut> LegacyPlistReader::parseShortcut(const Record& record) {
    const auto id = legacy::identifier(record, "cutID");
    if (!id) return std::nullopt;
    Shortcut shortcut;
    shortcut.id = *id;
    shortcut.name = legacy::text(record, "cutname").value_or("Untitled");
    shortcut.iconData = legacy::bytes(record, "cutimage");
    shortcut.editorRect = legacy::text(record, "cuteditorrect");
    shortcut.actions = convertAll<ActionReference>(record, "cutactions", &parseActionReference);
    shortcut.launchers = launcherReferences(record, "cutlaunchers");
    shortcut.contexts = contextReferences(record, "cutcontexts");
    shortcut.repeatCount = 1;
    shortcut.repeatPause = 0;
    if (const Record* run = legacy::dictionary(record, "cutrunparams")) {
        const auto count = legacy::integer(*run, "runrepeatnum").value_or(0);
        // -1 meant "until stopped"; 0 and 1 both meant one pass.
        shortcut.repeatCount = count == -1 ? 0 : (count >= 2 ? count : 1);
        shortcut.repeatPause = legacy::decimal(*run, "runrepeatpause").value_or(0);
    }
    shortcut.isActive = true;
    return shortcut;
}

std::optional<TriggerType> LegacyPlistReader::parseTrigger(std::int64_t type,
                                                           const Record& params) {
    switch (type) {
        case 0:
            return wrap(hotkeyTrigger(params));
        case 1:
            return wrap(dateTrigger(params));
        case 2: {
            const auto type = enumCase<AppEventType>(params, "launcherapplicationtype", 0);
            if (!type) return std::nullopt;
            const auto path = legacy::text(params, "launcherapplicationapp");
            const auto resolved = LegacyPathResolver::resolveApplicationPath(
                path, legacy::member(params, "launcherapplicationfsref"));
            return TriggerType(AppTrigger{*type, resolved.value_or(path.value_or(""))});
        }
        case 3:
            return simpleTrigger<SystemEventType>(params, "launchersystemtype");
        case 4:
            return simpleTrigger<ContextTriggerMode>(params, "launchercontexttype");
        case 5:
            return wrap(usbTrigger(params));
        case 6:
            return simpleTrigger<CalendarTriggerType>(params, "launchercalendartype");
        case 7:
            return simpleTrigger<NetworkTriggerType>(params, "launchernetworktype");
        default:
            return std::nullopt;
    }
}

std::optional<Launcher> LegacyPlistReader::parseLauncher(const Record& record,
                                                         LegacyMigrationCollector* collector) {
    const auto id = legacy::identifier(record, "launcherID");
    const auto type = legacy::integer(record, "launchertype");
    if (!id || !type) return std::nullopt;
    static const Record noParameters;
    const Record* params = legacy::dictionary(record, "launcherparams");
    auto trigger = parseTrigger(*type, params ? *params : noParameters);
    if (!trigger) {
        if (collector)
            collector->skipped.push_back({"launcher",
                                          legacy::text(record, "launchername").value_or("Untitled"),
                                          "Unsupported or invalid launcher trigger", id->rawValue});
        return std::nullopt;
    }
    return Launcher{*id, std::move(*trigger), legacy::text(record, "launchereditorrect")};
}

std::optional<ContextRule> LegacyPlistReader::parseContextRule(const Record& record) {
    const auto type = enumCase<ContextRuleType>(record, "ruletype", 0);
    if (!type) return std::nullopt;
    ContextRule rule;
    rule.isActive = legacy::flag(record, "ruleactive").value_or(true);
    rule.ruleType = *type;
    if (const Record* params = legacy::dictionary(record, "ruleparams"))
        rule.params = legacy::anyValues(*params);
    return rule;
}

std::optional<Context> LegacyPlistReader::parseContext(const Record& record,
                                                       LegacyMigrationCollector* collector) {
    const auto id = legacy::identifier(record, "contextID");
    if (!id) return std::nullopt;
    const auto type = enumCase<ContextType>(record, "contexttype", 0);
    if (!type) return std::nullopt;
    Context context;
    context.id = *id;
    context.name = legacy::text(record, "contextname").value_or("Untitled");
    context.contextType = *type;
    context.editorRect = legacy::text(record, "contexteditorrect");
    if (const Record* params = legacy::dictionary(record, "contextparams")) {
        const auto path = legacy::text(*params, "contextactivatedapplication");
        const PlainValue* fileReference =
            legacy::member(*params, "contextactivatedapplicationfsref");
        context.applicationPath = LegacyPathResolver::resolveApplicationPath(path, fileReference);
        if (!context.applicationPath) {
            context.applicationPath = path;
            if (fileReference != nullptr && (!path || path->empty()) && collector)
                collector->skipped.push_back({"context", context.name,
                                              LegacyPathResolver::unresolvedReferenceReason,
                                              id->rawValue});
        }
    }
    context.rules = convertAll<ContextRule>(record, "contextrules", &parseContextRule);
    return context;
}

std::optional<MenuItem> LegacyPlistReader::parseMenuItem(const Record& record,
                                                         LegacyMigrationCollector* collector) {
    const auto type = enumCase<MenuItemType>(record, "menuitemtype", 0);
    if (!type) return std::nullopt;
    static const Record noParameters;
    const Record* found = legacy::dictionary(record, "menuitemparams");
    const Record& params = found ? *found : noParameters;
    MenuItem item;
    item.itemType = *type;
    item.isActive = legacy::flag(record, "menuitemactive").value_or(true);
    auto reference = [&](const char* key, MenuItemParams (*make)(EntityID)) {
        const auto id = legacy::identifier(params, key);
        if (!id) return false;
        item.params = make(*id);
        return true;
    };
    switch (*type) {
        case MenuItemType::separator: {
            const auto label = legacy::text(params, "menuitemseparatorlabel");
            item.params =
                label ? MenuItemParams::labeledSeparator(*label) : MenuItemParams::separator();
            return item;
        }
        case MenuItemType::shortcut:
            if (!reference("menuitemshortcutID", &MenuItemParams::shortcutRef)) return std::nullopt;
            return item;
        case MenuItemType::action:
            if (!reference("menuitemactionID", &MenuItemParams::actionRef)) return std::nullopt;
            return item;
        case MenuItemType::submenu:
            if (!reference("menuitemmenuID", &MenuItemParams::submenuRef)) return std::nullopt;
            return item;
        case MenuItemType::builtIn:
            if (collector)
                collector->skipped.push_back(
                    {"menu item", "Built-in item", "Built-in menu items are not imported", {}});
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QVMenu> LegacyPlistReader::parseMenu(const Record& record,
                                                   LegacyMigrationCollector* collector) {
    const auto id = legacy::identifier(record, "menuID");
    if (!id) return std::nullopt;
    QVMenu menu;
    menu.id = *id;
    menu.name = legacy::text(record, "menuname").value_or("Untitled");
    menu.iconData = legacy::bytes(record, "menuimage");
    menu.inBar = legacy::flag(record, "menuinbar").value_or(false);
    menu.imageInBar = legacy::flag(record, "menuimageinbar").value_or(false);
    menu.imageIsTemplate = legacy::flag(record, "menuimageistemplate").value_or(true);
    menu.nameInBar = legacy::flag(record, "menunameinbar").value_or(true);
    menu.showImage = legacy::flag(record, "menushowimage").value_or(true);
    menu.showCombo = legacy::flag(record, "menushowcombo").value_or(true);
    menu.editorRect = legacy::text(record, "menueditorrect");
    menu.items = convertAll<MenuItem>(record, "menuitems", [collector](const Record& item) {
        return parseMenuItem(item, collector);
    });
    menu.contexts = contextReferences(record, "menucontexts");
    menu.launchers = launcherReferences(record, "menulaunchers");
    menu.isMainMenu = false;
    return menu;
}

std::optional<PaletteItem> LegacyPlistReader::parsePaletteItem(const Record& record) {
    static const Record noParameters;
    const Record* found = legacy::dictionary(record, "paletteitemparams");
    const Record& params = found ? *found : noParameters;
    const auto type = enumCase<PaletteItemType>(record, "paletteitemtype", 1);
    if (!type) return std::nullopt;
    const bool shortcut = *type == PaletteItemType::shortcut;
    const auto id =
        legacy::identifier(params, shortcut ? "paletteitemshortcutID" : "paletteitemactionID");
    if (!id) return std::nullopt;
    PaletteItem item;
    item.itemType = *type;
    item.isActive = legacy::flag(record, "paletteitemactive").value_or(true);
    item.params = {
        shortcut ? PaletteItemParams::Case::shortcutRef : PaletteItemParams::Case::actionRef, *id};
    return item;
}

std::optional<Palette> LegacyPlistReader::parsePalette(const Record& record) {
    const auto id = legacy::identifier(record, "paletteID");
    if (!id) return std::nullopt;
    Palette palette;
    palette.id = *id;
    palette.name = legacy::text(record, "palettename").value_or("Untitled");
    palette.showOnActivate = legacy::flag(record, "paletteshowactive").value_or(true);
    palette.locationOrigin =
        enumCaseOr<OriginType>(record, "palettelocationorigin", OriginType::topLeft);
    palette.location = legacy::text(record, "palettelocation");
    palette.titleOutside = legacy::flag(record, "palettetitleoutside").value_or(true);
    palette.outsideTransparency =
        legacy::integer(record, "paletteoutsidetransparency").value_or(100);
    palette.itemsInWidth = legacy::integer(record, "paletteitemsinwidth").value_or(4);
    palette.itemsType = enumCaseOr<PaletteItemLayoutType>(record, "paletteitemstype",
                                                          PaletteItemLayoutType::imageOnly);
    palette.itemsImageSize = legacy::integer(record, "paletteitemsimagesize").value_or(32);
    palette.itemsFontSize = legacy::integer(record, "paletteitemsfontsize").value_or(12);
    palette.editorRect = legacy::text(record, "paletteeditorrect");
    palette.items = convertAll<PaletteItem>(record, "paletteitems", &parsePaletteItem);
    palette.contexts = contextReferences(record, "palettecontexts");
    palette.launchers = launcherReferences(record, "palettelaunchers");
    return palette;
}

Preferences LegacyPlistReader::parsePreferences(const Record& record) {
    Preferences preferences;
    auto flag = [&](const char* key, bool fallback) {
        return legacy::flag(record, key).value_or(fallback);
    };
    auto integer = [&](const char* key, std::int64_t fallback) {
        return legacy::integer(record, key).value_or(fallback);
    };
    preferences.checkForUpdates = flag("GECheckUpdate", true);
    preferences.daysSaveReport = integer("GEDaysSaveReport", 7);
    preferences.dontAnimateWindow = flag("GEDontAnimateWindow", false);
    preferences.hotkeyConflictAlert = flag("GEHotkeyConflict", true);
    preferences.deactivateKeyCombo = flag("GEDeactivateKeyCombo", false);
    preferences.suggestNameNew = flag("ACSuggestNameNew", true);
    preferences.suggestNameModified = flag("ACSuggestNameModified", true);
    preferences.menuInBar = flag("MEMenuInBar", true);
    preferences.menuImageInBar = flag("MEMenuImageInBar", true);
    preferences.menuNameInBar = flag("MEMenuNameInBar", false);
    preferences.menuShowImage = flag("MEMenuShowImage", true);
    preferences.menuShowCombo = flag("MEMenuShowCombo", true);
    preferences.paletteShowActive = flag("PAPaletteShowActive", true);
    preferences.paletteLocationOrigin = integer("PAPaletteLocationOrigin", 0);
    if (const auto location = legacy::text(record, "PAPaletteLocation");
        location && !location->empty())
        preferences.paletteLocation = *location;
    preferences.paletteTitleOutside = flag("PAPaletteTitleOutside", true);
    preferences.paletteOutsideTransparency = integer("PAPaletteOutsideTransparency", 100);
    preferences.paletteItemsInWidth = integer("PAPaletteItemsInWidth", 4);
    preferences.paletteItemsType = integer("PAPaletteItemsType", 1);
    preferences.paletteItemsImageSize = integer("PAPaletteItemsImageSize", 32);
    preferences.paletteItemsFontSize = integer("PAPaletteItemsFontSize", 12);
    if (const auto delay = legacy::decimal(record, "PAPaletteDeactivatedDelay"))
        preferences.paletteDeactivatedDelay = *delay;
    preferences.quietDefaultsVersion = 1;
    preferences.reportEachItem = false;
    preferences.soundEnabled = false;
    preferences.soundFeedback = false;
    return preferences;
}

}  // namespace qivra
