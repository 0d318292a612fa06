#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "models/EntityID.h"

namespace qivra::editor {

// Where the editor window stands: plain values, never stored.

// The main workspace.
enum class MainTab : int { shortcuts = 0, menus = 1, palettes = 2 };
// The case for 0, 1 or 2; nothing for any other number.
std::optional<MainTab> mainTabFromRaw(int raw);

// The auxiliary area shown beside the workspace.
enum class AuxSection { log, coach, speech, teach, skills, canvas, security };
std::string_view auxSectionName(AuxSection section);
// The case with that exact name ("log" ... "security"), else nothing.
std::optional<AuxSection> auxSectionNamed(std::string_view name);

// The selected row of the sidebar: one of nine cases, `context` with the
// context's identifier. Equal when the case and (for `context`) the
// identifier are.
class SidebarSelection {
public:
    enum class Case {
        showAllItems,
        universal,
        context,
        log,
        coach,
        speech,
        teach,
        skills,
        canvas,
        security
    };

    static SidebarSelection showAllItems() { return SidebarSelection(Case::showAllItems); }
    static SidebarSelection universal() { return SidebarSelection(Case::universal); }
    static SidebarSelection context(EntityID id) { return SidebarSelection(Case::context, id); }
    // The row of an auxiliary area.
    static SidebarSelection area(AuxSection section);

    Case kind() const { return case_; }
    // The context's identifier for `context`, else nothing.
    std::optional<EntityID> contextID() const;
    // The auxiliary area this row shows, if any.
    std::optional<AuxSection> auxSection() const;

    friend bool operator==(const SidebarSelection&, const SidebarSelection&) = default;

private:
    explicit SidebarSelection(Case kind, EntityID id = 0) : case_(kind), id_(id) {}

    Case case_;
    EntityID id_;
};

}  // namespace qivra::editor

template <>
struct std::hash<qivra::editor::SidebarSelection> {
    std::size_t operator()(const qivra::editor::SidebarSelection& selection) const noexcept;
};
