#include "editor/menus/ContextPicker.h"

#include <QVariantMap>
#include <algorithm>

#include "models/menus/MenuActivation.h"

namespace qivra::editor::ContextPicker {

std::vector<Context> offered(const RecordTable<Context>& contexts, const EntityIDSet& alreadyUsed) {
    // Repeats go first, so a repeat of an attached context is not offered either.
    auto kept = MenuActivation::pickerContexts(contexts);
    std::erase_if(kept, [&](const Context& context) { return alreadyUsed.contains(context.id); });
    return kept;
}

QVariantList pickerEntries(const RecordTable<Context>& contexts, const EntityIDSet& alreadyUsed) {
    QVariantList entries;
    for (const auto& context : offered(contexts, alreadyUsed))
        entries.append(QVariantMap{{"title", QString::fromStdString(context.name)},
                                   {"contextID", static_cast<qint64>(context.id.rawValue)},
                                   {"enabled", true}});
    if (entries.isEmpty())
        entries.append(
            QVariantMap{{"title", "No more contexts"}, {"contextID", -1}, {"enabled", false}});
    return entries;
}

}  // namespace qivra::editor::ContextPicker
