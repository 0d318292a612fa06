#include "models/commands/Action.h"

namespace qivra {

void encodeFields(coding::Fields& out, const Action& action) {
    coding::put(out, "id", action.id);
    coding::put(out, "name", action.name);
    coding::put(out, "pluginClass", action.pluginClass);
    coding::put(out, "data", action.data);
    coding::putIfPresent(out, "editorRect", action.editorRect);
}

void decodeFields(coding::FieldReader& in, Action& action) {
    in.required("id", action.id);
    in.required("name", action.name);
    in.required("pluginClass", action.pluginClass);
    in.required("data", action.data);
    in.ifPresent("editorRect", action.editorRect);
}

void from_json(const Json& in, Action& action) {
    coding::readFields(in, action);
}

}  // namespace qivra
