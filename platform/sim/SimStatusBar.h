#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/statusbar/StatusBar.h"

namespace qivra::platform {

// Tray items kept in memory; tests open their menus and click them.
class SimStatusBar final : public StatusBar {
public:
    bool hostAvailable() const override { return host; }
    ItemID addItem(Item item) override {
        items.emplace(nextID_, std::move(item));
        return nextID_++;
    }
    void removeItem(ItemID id) override { items.erase(id); }
    void open(ItemID id) override {
        const auto& item = items.at(id);
        if (item.click)
            item.click();
        else if (item.menu)
            popUps.push_back(item.menu());
    }
    // Menus are asked as they open.
    void refreshMenu(ItemID) override {}
    void popUpAtPointer(std::vector<MenuEntry> entries) override {
        popUps.push_back(std::move(entries));
    }
    bool showMessage(const std::string& title, const std::string& text) override {
        if (!host || items.empty()) return false;
        messages.emplace_back(title, text);
        return true;
    }

    bool host = true;
    std::map<ItemID, Item> items;
    std::vector<std::vector<MenuEntry>> popUps;
    // Title and text of each message shown.
    std::vector<std::pair<std::string, std::string>> messages;

private:
    ItemID nextID_ = 1;
};

}  // namespace qivra::platform
