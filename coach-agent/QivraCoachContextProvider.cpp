#include "coach-agent/QivraCoachContextProvider.h"

#include "coach/core/CoachBundledManual.h"
#include "engine/DebugLog.h"
#include "engine/EditorDeepLink.h"
#include "engine/QVEngine.h"
#include "models/store/RecordLookup.h"
#include "platform/files/BoundedRead.h"
#include "platform/text/DecimalText.h"
#include "platform/text/Utf8.h"

namespace qivra {

namespace {

constexpr const char* fallbackManual =
    "Qivra Pro manual unavailable. Answer using live configuration and be explicit about "
    "uncertainty.";
// A manual file larger than this is not read.
constexpr std::size_t maximumManualFileBytes = 16 * 1024 * 1024;

template <class Items, class Name>
std::string firstNames(const Items& items, std::size_t limit, Name name) {
    std::string out;
    std::size_t count = 0;
    for (const auto& item : items) {
        if (count == limit) break;
        const auto text = name(item);
        if (!text) continue;
        out += (count++ ? ", " : "") + *text;
    }
    return out.empty() ? "none" : out;
}

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines)
        out += (out.empty() ? "" : "\n") + line;
    return out;
}

}  // namespace

QivraCoachContextProvider::QivraCoachContextProvider(Hooks hooks, Services services)
    : hooks_(std::move(hooks)), services_(std::move(services)) {
    if (!hooks_.openGuidedEditorHandler)
        hooks_.openGuidedEditorHandler = [engineProvider = hooks_.engineProvider](
                                             const std::string& app,
                                             const std::optional<std::string>& hotkey) {
            const auto engine = engineProvider();
            return engine &&
                   engine->urlSchemeHandler().handle(editorGuideLink(app, hotkey.value_or("")));
        };
    if (!hooks_.editorObservationProvider)
        hooks_.editorObservationProvider = [observations = services_.observations] {
            return observations ? observations->observation() : std::nullopt;
        };
    if (!hooks_.pointerHelpFocusProvider)
        hooks_.pointerHelpFocusProvider = [centre = services_.pointerHelp,
                                           clock = services_.clock] {
            // A control left up to two seconds ago still counts as pointed at.
            return centre && clock ? centre->focus(2.0, clock->now())
                                   : std::optional<PointerHelpFocus>();
        };
    if (!hooks_.storeLoader)
        hooks_.storeLoader = [engineProvider = hooks_.engineProvider,
                              persistence = services_.persistence] {
            if (const auto engine = engineProvider()) return engine->dataStore.value();
            return persistence ? persistence->loadOrMigrate() : DataStore{};
        };
    if (!hooks_.storeSaver)
        hooks_.storeSaver = [engineProvider = hooks_.engineProvider,
                             persistence = services_.persistence](const DataStore& store) {
            if (const auto engine = engineProvider()) {
                DataStore before = engine->dataStore.value();
                engine->dataStore.set(store);
                try {
                    engine->save();
                } catch (...) {
                    engine->dataStore.set(std::move(before));
                    throw;
                }
                return;
            }
            if (!persistence) throw std::runtime_error("No data folder is available.");
            persistence->save(store);
        };
}

std::string QivraCoachContextProvider::configurationSummary() {
    const auto engine = hooks_.engineProvider();
    const DataStore store = hooks_.storeLoader();
    std::vector<std::string> lines{"Product: Qivra Pro"};
    lines.push_back(std::string("Engine running: ") +
                    (engine && engine->isRunning.value() ? "yes" : "no"));
    std::string front = "unknown";
    if (engine && engine->frontApp.value() && engine->frontApp.value()->localizedName)
        front = *engine->frontApp.value()->localizedName;
    lines.push_back("Front app: " + front);
    const auto active = std::count_if(store.shortcuts.begin(), store.shortcuts.end(),
                                      [](const Shortcut& s) { return s.isActive; });
    lines.push_back("Shortcuts: " + std::to_string(store.shortcuts.size()) + " total, " +
                    std::to_string(active) + " active");
    lines.push_back("Actions: " + std::to_string(store.actions.size()));
    lines.push_back("Launchers: " + std::to_string(store.launchers.size()));
    lines.push_back("Contexts: " + std::to_string(store.contexts.size()));
    lines.push_back("Menus: " + std::to_string(store.menus.size()));
    lines.push_back("Palettes: " + std::to_string(store.palettes.size()));
    const auto named = [](const auto& item) { return std::optional<std::string>(item.name); };
    lines.push_back("Contexts: " + firstNames(store.contexts, 5, named));
    lines.push_back("Visible menus: " + firstNames(store.menus, 5, named));
    lines.push_back("Example shortcuts: " + firstNames(store.shortcuts, 8, [](const Shortcut& s) {
                        return s.isActive ? std::optional<std::string>(s.name) : std::nullopt;
                    }));
    const auto observation = hooks_.editorObservationProvider();
    lines.push_back("Editor focus: " +
                    (observation ? areaDescription(*observation) : "Editor area unknown"));
    const auto focus = hooks_.pointerHelpFocusProvider();
    lines.push_back("Pointer focus: " +
                    (focus
                         ? focus->target.title +
                               (focus->state == PointerHelpFocus::State::recent ? " (recent)" : "")
                         : std::string("none")));
    // The summary may go to a cloud model: names can hold pasted secrets.
    return DebugLog::redactSecrets(joinedLines(lines));
}

std::string QivraCoachContextProvider::areaDescription(const EditorObservation& observation) {
    std::string text = "area " + std::string(areaName(observation.destination));
    if (observation.selectedContextName && !observation.selectedContextName->empty())
        text += " \u00B7 context " + *observation.selectedContextName;
    if (observation.activeGuideTitle && !observation.activeGuideTitle->empty())
        text += " \u00B7 " + *observation.activeGuideTitle;
    return text;
}

std::string QivraCoachContextProvider::triggerDescription(const TriggerType& trigger) const {
    struct Describe {
        const KeyCodeMap& keys;
        std::string operator()(const HotkeyTrigger& t) const {
            return "hotkey " + keys.displayString(t.keycode, t.modifiers);
        }
        std::string operator()(const DateTrigger& t) const {
            return "date " + std::to_string(static_cast<int>(t.schedule)) + " at " + t.time;
        }
        std::string operator()(const AppTrigger& t) const {
            return "app " + std::to_string(static_cast<int>(t.eventType)) + " " + t.applicationPath;
        }
        std::string operator()(SystemEventType t) const {
            return "system " + std::to_string(static_cast<int>(t));
        }
        std::string operator()(ContextTriggerMode t) const {
            return "context trigger " + std::to_string(static_cast<int>(t));
        }
        std::string operator()(const USBTrigger& t) const {
            return "usb " + std::to_string(t.vendorID) + ":" + std::to_string(t.productID);
        }
        std::string operator()(CalendarTriggerType) const { return "calendar change"; }
        std::string operator()(NetworkTriggerType) const { return "network change"; }
    };
    return std::visit(Describe{services_.keys}, trigger);
}

std::optional<std::string> QivraCoachContextProvider::shortcutInfo(const std::string& name) {
    const DataStore store = hooks_.storeLoader();
    const auto* found = store::firstNameContaining(store.shortcuts, name);
    if (found == nullptr) return std::nullopt;
    const Shortcut& shortcut = *found;
    std::vector<std::string> lines{"Shortcut: " + shortcut.name,
                                   std::string("Active: ") + (shortcut.isActive ? "yes" : "no")};
    lines.push_back("Actions: " + firstNames(shortcut.actions, SIZE_MAX, [&](const auto& ref) {
                        const auto action = store.action(ref.actionID);
                        return action ? std::optional<std::string>(action->name) : std::nullopt;
                    }));
    lines.push_back("Launchers: " + firstNames(shortcut.launchers, SIZE_MAX, [&](const auto& ref) {
                        const auto launcher = store.launcher(ref.launcherID);
                        return launcher ? std::optional<std::string>(
                                              triggerDescription(launcher->trigger))
                                        : std::nullopt;
                    }));
    lines.push_back("Contexts: " + firstNames(shortcut.contexts, SIZE_MAX, [&](const auto& ref) {
                        const auto context = store.context(ref.contextID);
                        return context ? std::optional<std::string>(context->name) : std::nullopt;
                    }));
    lines.push_back("Repeat count: " + std::to_string(shortcut.repeatCount));
    lines.push_back("Repeat pause: " + platform::shortestDecimalText(shortcut.repeatPause));
    return joinedLines(lines);
}

std::string QivraCoachContextProvider::recentActivity(int limit) {
    const auto engine = hooks_.engineProvider();
    if (!engine || engine->executionLog().value().empty())
        return "No recent live Qivra activity is available.";
    // The log keeps the newest entry first: the newest `limit`, in that order.
    const auto& log = engine->executionLog().value();
    const auto count =
        std::min<std::size_t>(log.size(), static_cast<std::size_t>(std::max(limit, 0)));
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& entry = log[i];
        lines.push_back("[" +
                        platform::LocalCalendar::format(platform::DateStyle::none,
                                                        platform::DateStyle::shortStyle, entry.date,
                                                        services_.dateSettings) +
                        "] " + (entry.isError ? "ERROR" : "OK") + " " + entry.shortcutName + ": " +
                        entry.message);
    }
    return DebugLog::redactSecrets(joinedLines(lines));
}

bool QivraCoachContextProvider::isManualCacheCurrent(const std::string& text) const {
    return services_.manualCache.isVersionCurrent() &&
           tovira::CoachBundledManual::isCompleteManual(text);
}

std::string QivraCoachContextProvider::manualText() {
    return services_.manuals.appendedToManual(loadManualText());
}

std::string QivraCoachContextProvider::loadManualText() {
    if (cachedManual_ && !cachedManual_->empty()) return *cachedManual_;
    const auto keep = [this](std::string text) {
        cachedManual_ = text;
        services_.manualCache.write(text);
        return text;
    };
    if (auto bundled = tovira::CoachBundledManual::text(services_.bundles);
        bundled && !bundled->empty())
        return keep(std::move(*bundled));
    if (hooks_.manualPath) {
        auto read = platform::readFileUpTo(*hooks_.manualPath, maximumManualFileBytes);
        if (read.ok() && !read.bytes.empty() && platform::isValidUtf8(read.bytes))
            return keep(std::move(read.bytes));
    }
    if (auto cached = services_.manualCache.read(); cached && isManualCacheCurrent(*cached)) {
        cachedManual_ = *cached;
        return std::move(*cached);
    }
    services_.manualCache.clear();
    return fallbackManual;
}

}  // namespace qivra
