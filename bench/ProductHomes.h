#pragma once

// The users' folders the desktop benchmarks start qivra-pro on.

#include <filesystem>
#include <fstream>
#include <string>

#include "models/store/DataStore.h"
#include "platform/files/AtomicFile.h"
#include "tests/support/ProductDesktop.h"

namespace qivra::bench {

// A user's folders below `home` holding `store`, past onboarding.
inline void prepareHome(const std::filesystem::path& home, const DataStore& store) {
    std::filesystem::create_directories(home / "config/QivraPro");
    std::ofstream(home / "config/QivraPro/QivraPro.conf")
        << "[General]\nhasCompletedOnboarding=true\n";
    std::filesystem::create_directories(testing::QivraPro::dataFolder(home));
    platform::writeFileAtomically(testing::QivraPro::dataFolder(home) / "DataStore.json",
                                  Json(store).dump());
}

// 1,000 shortcuts of one typing command each.
inline DataStore thousandShortcuts() {
    DataStore store;
    for (int i = 0; i < 1000; ++i) {
        const EntityID shortcut = store.nextShortcut();
        store.shortcuts.push_back(
            Shortcut{.id = shortcut, .name = "Shortcut " + std::to_string(i)});
        store.linkAction({store.nextAction(),
                          "Type",
                          "KeyboardShortcut",
                          {{"text", "text " + std::to_string(i)}, {"usePaste", false}}},
                         shortcut);
    }
    return store;
}

}  // namespace qivra::bench
