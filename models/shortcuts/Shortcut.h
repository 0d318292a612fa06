#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/EntityID.h"
#include "models/commands/ActionReference.h"
#include "models/shortcuts/References.h"
#include "models/shortcuts/ShortcutCreatorNote.h"

namespace qivra {

// What the user runs: an ordered chain of command references, started by its
// launchers and live only while its contexts allow.
struct Shortcut {
    EntityID id{};
    std::string name{};
    bool isActive = true;
    std::optional<Bytes> iconData{};
    std::vector<ActionReference> actions{};
    std::vector<LauncherReference> launchers{};
    std::vector<ContextReference> contexts{};
    std::optional<std::string> editorRect{};  // the editor's own text; never read here
    ShortcutCreatorNote creatorNote{};
    std::int64_t repeatCount = 1;  // passes over the chain
    float repeatPause = 0;         // seconds between passes

    // Field by field; lists of shortcuts still tell them apart by `id`.
    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

// Only `id` and `name` are required; the rest take the defaults above.
void encodeFields(coding::Fields& out, const Shortcut& shortcut);
void decodeFields(coding::FieldReader& in, Shortcut& shortcut);
void from_json(const Json& in, Shortcut& shortcut);

}  // namespace qivra
