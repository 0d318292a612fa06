#include "editor/menus/MenuLauncherEntries.h"

#include <QVariantMap>

#include "engine/TriggerRuntime.h"

namespace qivra::editor::MenuLauncherEntries {

const std::vector<Entry>& fixedTriggers() {
    // Offered with the reason they never fire here.
    static const std::string calendarEvents =
        "Calendar Events (" + std::string(TriggerRuntime::doesNotFire) + ")";
    static const std::vector<Entry> entries{
        {"System Events", "After Startup", SystemEventType::boot},
        {"System Events", "Before Sleep", SystemEventType::sleep},
        {"System Events", "After Wake From Sleep", SystemEventType::wake},
        {"System Events", "Before Shutdown", SystemEventType::shutdown},
        {"Context Events", "At First Activation", ContextTriggerMode::specific},
        {"Context Events", "At Each Activation", ContextTriggerMode::any},
        {calendarEvents, "Any Calendar Changed", CalendarTriggerType::calendar},
        {calendarEvents, "Any To Do Changed", CalendarTriggerType::toDo},
        {calendarEvents, "Any Event Changed", CalendarTriggerType::event},
        {"Network Events", "Gained Access", NetworkTriggerType::gained},
        {"Network Events", "Lost Access", NetworkTriggerType::lost},
    };
    return entries;
}

QVariantList menuModel() {
    QVariantList model{QVariantMap{{"kind", "hotkey"}, {"title", "Keyboard Hotkey…"}},
                       QVariantMap{{"kind", "divider"}}};
    const auto& entries = fixedTriggers();
    for (std::size_t key = 0; key < entries.size(); ++key) {
        const QVariantMap row{{"title", QString::fromStdString(entries[key].title)},
                              {"key", static_cast<int>(key)}};
        const QString submenu = QString::fromStdString(entries[key].submenu);
        if (model.back().toMap().value("title") != submenu)
            model.append(
                QVariantMap{{"kind", "submenu"}, {"title", submenu}, {"rows", QVariantList{}}});
        auto last = model.back().toMap();
        auto rows = last["rows"].toList();
        rows.append(row);
        last["rows"] = rows;
        model.back() = last;
    }
    return model;
}

EntityID addLauncher(DataStore& store, TriggerType trigger,
                     const std::function<void(DataStore&, EntityID)>& attach) {
    const EntityID id = store.nextLauncher();
    store.launchers.push_back(Launcher{.id = id, .trigger = std::move(trigger)});
    attach(store, id);
    return id;
}

}  // namespace qivra::editor::MenuLauncherEntries
