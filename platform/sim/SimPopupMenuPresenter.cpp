#include "platform/sim/SimPopupMenuPresenter.h"

namespace qivra::platform {

void SimPopupMenuPresenter::show(const std::vector<PopupMenuItem>& items) {
    std::vector<ShownItem> shown;
    for (const auto& item : items)
        shown.push_back({item.title, item.icon, item.checked, item.enabled, item.separator});
    shown_.push_back(std::move(shown));
    if (answers_.empty()) return;
    const auto answer = std::move(answers_.front());
    answers_.pop_front();
    if (!answer) return;
    // Walks the title path like a user opening submenus; a missing or
    // disabled item chooses nothing.
    std::vector<PopupMenuItem> level = items;
    for (std::size_t depth = 0; depth < answer->size(); ++depth) {
        const PopupMenuItem* found = nullptr;
        for (const auto& item : level)
            if (!item.separator && item.enabled && item.title == (*answer)[depth]) found = &item;
        if (!found) return;
        if (depth + 1 == answer->size()) {
            if (found->action) found->action();
            return;
        }
        if (!found->submenu) return;
        level = found->submenu();
    }
}

}  // namespace qivra::platform
