#include "editor/shell/EditorNavigation.h"

#include <array>

namespace qivra::editor {

namespace {

constexpr std::array<std::string_view, 7> auxNames{"log",    "coach",  "speech",  "teach",
                                                   "skills", "canvas", "security"};

}  // namespace

std::optional<MainTab> mainTabFromRaw(int raw) {
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<MainTab>(raw);
}

std::string_view auxSectionName(AuxSection section) {
    return auxNames[static_cast<std::size_t>(section)];
}

std::optional<AuxSection> auxSectionNamed(std::string_view name) {
    for (std::size_t i = 0; i < auxNames.size(); ++i)
        if (auxNames[i] == name) return static_cast<AuxSection>(i);
    return std::nullopt;
}

// The seven area rows follow `context` in the order of the areas.
SidebarSelection SidebarSelection::area(AuxSection section) {
    return SidebarSelection(
        static_cast<Case>(static_cast<int>(Case::log) + static_cast<int>(section)));
}

std::optional<EntityID> SidebarSelection::contextID() const {
    if (case_ != Case::context) return std::nullopt;
    return id_;
}

std::optional<AuxSection> SidebarSelection::auxSection() const {
    if (static_cast<int>(case_) < static_cast<int>(Case::log)) return std::nullopt;
    return static_cast<AuxSection>(static_cast<int>(case_) - static_cast<int>(Case::log));
}

}  // namespace qivra::editor

std::size_t std::hash<qivra::editor::SidebarSelection>::operator()(
    const qivra::editor::SidebarSelection& selection) const noexcept {
    const auto kind = static_cast<std::size_t>(selection.kind());
    const auto id = selection.contextID().value_or(qivra::EntityID{}).rawValue;
    return std::hash<std::uint64_t>{}((static_cast<std::uint64_t>(kind) << 32) | id);
}
