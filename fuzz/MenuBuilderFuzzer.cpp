// Builds every menu of a fuzzed data store, for the user's bar (icons,
// launcher pop-ups and hotkey names included) and for the tray bolt. A store
// may not read, but a store that reads always builds, in bounded depth
// however its submenus refer to each other.

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "app/MenuEntries.h"
#include "app/StatusBarMenuManager.h"
#include "platform/sim/SimStatusBar.h"
#include "platform/sim/SimulatedKeyboardLayout.h"

namespace {

std::size_t depth(const std::vector<qivra::app::MenuEntry>& entries) {
    std::size_t deepest = 0;
    for (const auto& entry : entries)
        deepest = std::max(deepest, 1 + depth(entry.children));
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qivra::DataStore store;
    try {
        store = qivra::DataStore::decodeDocument(
            std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (...) {
        return 0;
    }
    const qivra::app::EngineState engine{true, true, false, {}};
    static const qivra::KeyCodeMap keys(
        std::make_shared<qivra::platform::SimulatedKeyboardLayout>());
    qivra::app::MenuActions actions;
    actions.keys = &keys;
    std::vector<qivra::EntityID> ids;
    for (const auto& menu : store.menus) {
        const auto entries = qivra::app::buildMenu(menu, store, engine, actions);
        if (depth(entries) > store.menus.size() + 2) __builtin_trap();
        ids.push_back(menu.id);
    }
    qivra::app::buildExtraMenu(store, engine, actions);
    qivra::platform::SimStatusBar bar;
    qivra::app::StatusBarMenuManager manager(bar, [&] { return engine; });
    manager.actions = actions;
    manager.updateBarMenus(store.menus, store, {});
    manager.showMenus(ids, store);
    return 0;
}
