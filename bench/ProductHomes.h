#pragma once

// The users' folders the desktop benchmarks start qivra-pro on.

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "models/store/DataStore.h"
#include "platform/files/AtomicFile.h"
#include "tests/support/GnomeKeyring.h"
#include "tests/support/Openbox.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TrayDesktop.h"

namespace qivra::bench {

// A user's folders below `home` holding `store`, past onboarding.
inline void prepareHome(const std::filesystem::path& home, const DataStore& store) {
    std::filesystem::create_directories(home / "config/qivra-pro/settings");
    std::ofstream(home / "config/qivra-pro/settings/QivraPro.conf")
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

// The desktop the tray benchmarks start qivra-pro on: openbox, an unlocked
// keyring and trayer's panel, with homes past onboarding: one on an empty
// store, one on 1,000 shortcuts and one on an empty store for starts with the
// keyring locked. Throws when openbox does not start.
class TrayBenchmarkDesktop {
public:
    TrayBenchmarkDesktop() {
        if (!openbox_.ready()) throw std::runtime_error("openbox did not start");
        prepareHome(emptyHome(), DataStore{});
        prepareHome(largeHome(), thousandShortcuts());
        prepareHome(lockedHome(), DataStore{});
    }

    std::filesystem::path emptyHome() const { return folder_ / "empty"; }
    std::filesystem::path largeHome() const { return folder_ / "large"; }
    std::filesystem::path lockedHome() const { return folder_ / "locked"; }

private:
    testing::TempFolder folder_;
    const testing::Openbox openbox_;
    const testing::GnomeKeyring keyring_{folder_ / "keyring"};
    const testing::Trayer trayer_;
};

}  // namespace qivra::bench
