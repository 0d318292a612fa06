#pragma once

#include <deque>
#include <optional>

#include "platform/menus/PopupMenuPresenter.h"

namespace qivra::platform {

// Menus shown without a screen: each show() takes the next scripted answer
// (a choice by title path, or a dismissal; dismissal when none is left)
// and records what the menu held.
class SimPopupMenuPresenter final : public PopupMenuPresenter {
public:
    struct ShownItem {
        std::string title;
        std::string icon;
        bool checked = false;
        bool enabled = true;
        bool separator = false;
        bool operator==(const ShownItem&) const = default;
    };

    void show(const std::vector<PopupMenuItem>& items) override;

    // The next menu chooses the item reached by `titles` (through submenus).
    void chooseNext(std::vector<std::string> titles) { answers_.emplace_back(std::move(titles)); }
    void dismissNext() { answers_.emplace_back(std::nullopt); }
    // The top level of every menu shown, in order.
    const std::vector<std::vector<ShownItem>>& shownMenus() const { return shown_; }

private:
    std::deque<std::optional<std::vector<std::string>>> answers_;
    std::vector<std::vector<ShownItem>> shown_;
};

}  // namespace qivra::platform
