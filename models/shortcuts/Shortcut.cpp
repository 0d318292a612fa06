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

void from_json(const Json& in, Shortcut& shortcut) {
    const Shortcut defaults;
    shortcut.id = coding::required<EntityID>(in, "id");
    shortcut.name = coding::required<std::string>(in, "name");
    shortcut.isActive = coding::withDefault(in, "isActive", defaults.isActive);
    shortcut.iconData = coding::ifPresent<Bytes>(in, "iconData");
    shortcut.actions = coding::withDefault(in, "actions", defaults.actions);
    shortcut.launchers = coding::withDefault(in, "launchers", defaults.launchers);
    shortcut.contexts = coding::withDefault(in, "contexts", defaults.contexts);
    shortcut.editorRect = coding::ifPresent<std::string>(in, "editorRect");
    shortcut.creatorNote = coding::withDefault(in, "creatorNote", defaults.creatorNote);
    shortcut.repeatCount = coding::withDefault(in, "repeatCount", defaults.repeatCount);
    shortcut.repeatPause = coding::withDefault(in, "repeatPause", defaults.repeatPause);
}

}  // namespace qivra
