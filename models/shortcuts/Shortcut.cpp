#include "models/shortcuts/Shortcut.h"

namespace qivra {

void encodeFields(coding::Fields& out, const Shortcut& shortcut) {
    coding::put(out, "id", shortcut.id);
    coding::put(out, "name", shortcut.name);
    coding::put(out, "isActive", shortcut.isActive);
    coding::putIfPresent(out, "iconData", shortcut.iconData);
    coding::put(out, "actions", shortcut.actions);
    coding::put(out, "launchers", shortcut.launchers);
    coding::put(out, "contexts", shortcut.contexts);
    coding::putIfPresent(out, "editorRect", shortcut.editorRect);
    coding::put(out, "creatorNote", shortcut.creatorNote);
    coding::put(out, "repeatCount", shortcut.repeatCount);
    coding::put(out, "repeatPause", shortcut.repeatPause);
}

void decodeFields(coding::FieldReader& in, Shortcut& shortcut) {
    in.required("id", shortcut.id);
    in.required("name", shortcut.name);
    in.withDefault("isActive", shortcut.isActive);
    in.ifPresent("iconData", shortcut.iconData);
    in.withDefault("actions", shortcut.actions);
    in.withDefault("launchers", shortcut.launchers);
    in.withDefault("contexts", shortcut.contexts);
    in.ifPresent("editorRect", shortcut.editorRect);
    in.withDefault("creatorNote", shortcut.creatorNote);
    in.withDefault("repeatCount", shortcut.repeatCount);
    in.withDefault("repeatPause", shortcut.repeatPause);
}

void from_json(const Json& in, Shortcut& shortcut) {
    coding::readFields(in, shortcut);
}

}  // namespace qivra
