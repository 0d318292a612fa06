#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qivra::platform {

// One entry of a pop-up menu. Titles are plain text (no mnemonics, no markup).
struct PopupMenuItem {
    std::string title;
    // A theme icon name or an image file, shown at 16 × 16; empty for none.
    std::string icon;
    bool checked = false;
    bool enabled = true;
    bool separator = false;
    // Runs on the main thread when the item is chosen, before show() returns.
    std::function<void()> action;
    // A submenu, filled only when it is first opened.
    std::function<std::vector<PopupMenuItem>()> submenu;

    static PopupMenuItem separatorItem() {
        PopupMenuItem item;
        item.separator = true;
        item.enabled = false;
        return item;
    }
};

// Pops up menus at the mouse pointer. Main thread only.
class PopupMenuPresenter {
public:
    virtual ~PopupMenuPresenter() = default;
    // Shows `items` modally at the pointer and returns once the menu has
    // closed; a chosen item's action has run by then.
    virtual void show(const std::vector<PopupMenuItem>& items) = 0;
};

}  // namespace qivra::platform
