#pragma once

#include <filesystem>
#include <map>
#include <memory>

#include "platform/statusbar/StatusBar.h"

class QMenu;
class QObject;
class QSystemTrayIcon;
class QTranslator;

namespace qivra::platform {

// Tray icons through QSystemTrayIcon (StatusNotifierItem over D-Bus when a
// watcher runs, else XEmbed); each menu is refilled as it opens. Create it
// once the QApplication exists; main thread only. While it lives, Qt writes
// the Meta modifier of a key sequence as "Super", the key's name on Linux
// keyboards (a StatusNotifier host already says Super; a drawn menu said Meta).
//
// The bolt goes to a StatusNotifier host by the name of a symbolic icon,
// which the constructor writes into `iconFolder` (the user's icons folder,
// XDG_DATA_HOME/icons) so that the host finds it; an XEmbed tray gets a
// drawn bolt, light or dark after its panel. A click on an XEmbed icon soon
// after another is a click of its own, never half of a double click.
class QtStatusBar final : public StatusBar {
public:
    explicit QtStatusBar(const std::filesystem::path& iconFolder = {});
    ~QtStatusBar() override;

    bool hostAvailable() const override;
    ItemID addItem(Item item) override;
    void removeItem(ItemID id) override;
    void open(ItemID id) override;
    void refreshMenu(ItemID id) override;
    void popUpAtPointer(std::vector<MenuEntry> entries) override;
    bool showMessage(const std::string& title, const std::string& text) override;

    // Fills `menu` with `entries`: "&" doubled so it is no mnemonic, key
    // texts shown beside the title, submenus nested and each filled when it
    // is first about to show.
    static void fill(QMenu& menu, const std::vector<MenuEntry>& entries);

private:
    struct Live;
    std::map<ItemID, std::unique_ptr<Live>> items_;
    ItemID nextID_ = 1;
    std::unique_ptr<QMenu> popUp_;
    std::unique_ptr<QTranslator> keyNames_;
    // Turns a double click on an XEmbed icon into its second click, and has
    // the bolts follow their panel each time an icon paints.
    std::unique_ptr<QObject> iconEvents_;
};

}  // namespace qivra::platform
