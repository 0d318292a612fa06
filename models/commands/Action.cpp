#include "models/commands/Action.h"

namespace qivra {

void encodeFields(coding::Fields& out, const Action& action) {
    coding::put(out, "id", action.id);
    coding::put(out, "name", action.name);
    coding::put(out, "pluginClass", action.pluginClass);
    coding::put(out, "data", action.data);
    coding::putIfPresent(out, "editorRect", action.editorRect);
}

void from_json(const Json& in, Action& action) {
    action.id = coding::required<EntityID>(in, "id");
    action.name = coding::required<std::string>(in, "name");
    action.pluginClass = coding::required<std::string>(in, "pluginClass");
    action.data = coding::required<ActionData>(in, "data");
    action.editorRect = coding::ifPresent<std::string>(in, "editorRect");
}

}  // namespace qivra
