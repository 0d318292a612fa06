#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qivra::platform {

// One entry of a tray menu: a separator, a disabled label, an action, or a
// submenu. Titles are plain text; the backend escapes what its toolkit would
// read as markup or mnemonics.
struct MenuEntry {
    enum class Kind { separator, label, action, submenu };
    Kind kind = Kind::separator;
    std::string title;
    bool enabled = true;
    bool checked = false;
    std::string keyText;  // shown beside the title ("Ctrl+Q"); empty for none
    std::string symbol;   // the product's symbol name, drawn through the shared icon table
    std::function<void()> action;
    std::vector<MenuEntry> children;
    // An application's icon, a theme name or an image file, drawn instead of
    // the symbol; empty for none.
    std::string icon;

    static MenuEntry separator() { return {}; }
    static MenuEntry label(std::string title, std::string symbol = {}) {
        return {Kind::label, std::move(title), false, false, {}, std::move(symbol), {}, {}, {}};
    }
};

// Icons in the desktop's system tray (StatusNotifierItem where a watcher
// runs, else the XEmbed tray). Linux limits: a name shown in a macOS menu bar
// becomes the tooltip, the tray host orders the icons, and a launcher's menu
// pops up at the pointer. Main thread only.
class StatusBar {
public:
    using ItemID = int;
    struct Item {
        std::string symbol;   // "bolt.fill", "bolt.horizontal.fill", …
        std::string tooltip;  // plain text
        // Asked each time the menu opens; an item without a menu runs `click`.
        std::function<std::vector<MenuEntry>()> menu;
        std::function<void()> click;
        // An encoded image (PNG, JPEG…) drawn instead of the symbol when
        // readable; empty for none.
        std::vector<std::uint8_t> image;
    };

    virtual ~StatusBar() = default;
    // Whether a tray host shows icons now.
    virtual bool hostAvailable() const = 0;
    virtual ItemID addItem(Item item) = 0;
    virtual void removeItem(ItemID id) = 0;
    // Opens an item's menu at the mouse pointer, or runs its `click` (the
    // desktop offers no click on a tray icon).
    virtual void open(ItemID id) = 0;
    // Asks the item's menu afresh now: a StatusNotifier host reads the menu
    // as last filled, not as it would be at opening.
    virtual void refreshMenu(ItemID id) = 0;
    // Opens `entries` as a menu at the mouse pointer.
    virtual void popUpAtPointer(std::vector<MenuEntry> entries) = 0;
    // Shows a passing message (plain text) at the first item's icon, as the
    // tray host shows one; false when no icon shows.
    virtual bool showMessage(const std::string& title, const std::string& text) = 0;
};

}  // namespace qivra::platform
