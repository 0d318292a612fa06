#include "editor/menus/ReferenceRows.h"

#include <QVariantMap>
#include <array>

#include "engine/TriggerRuntime.h"

namespace qivra::editor::ReferenceRows {

namespace {

const char* triggerSymbol(const TriggerType& trigger) {
    static constexpr std::array<const char*, 8> symbols{"keyboard",
                                                        "calendar",
                                                        "app",
                                                        "power",
                                                        "app.dashed",
                                                        "cable.connector",
                                                        "calendar.badge.clock",
                                                        "network"};
    return symbols[trigger.index()];
}

}  // namespace

bool validIndex(const std::optional<int>& index, std::size_t size) {
    return index && *index >= 0 && static_cast<std::size_t>(*index) < size;
}

QVariantList contextRows(const std::vector<ContextReference>& references, const DataStore& store,
                         std::optional<int> selected) {
    QVariantList rows;
    for (std::size_t i = 0; i < references.size(); ++i) {
        const auto context = store.context(references[i].contextID);
        rows.append(QVariantMap{
            {"active", references[i].isActive},
            {"title", context ? QString::fromStdString(context->name) : QString("Unknown")},
            {"unknown", !context},
            {"selected", selected == static_cast<int>(i)}});
    }
    return rows;
}

QVariantList launcherRows(const std::vector<LauncherReference>& references, const DataStore& store,
                          const KeyCodeMap& keys, std::optional<int> selected) {
    QVariantList rows;
    for (std::size_t i = 0; i < references.size(); ++i) {
        const auto launcher = store.launcher(references[i].launcherID);
        rows.append(QVariantMap{
            {"active", references[i].isActive},
            {"title", launcher ? QString::fromStdString(
                                     TriggerRuntime::markedDisplayName(launcher->trigger, keys))
                               : QString("Unknown")},
            {"symbol", launcher ? triggerSymbol(launcher->trigger) : ""},
            {"unknown", !launcher},
            {"selected", selected == static_cast<int>(i)}});
    }
    return rows;
}

}  // namespace qivra::editor::ReferenceRows
