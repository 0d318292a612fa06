#include <gtest/gtest.h>

#include "platform/files/AtomicFile.h"
#include "tests/engine/SimulatedEngineSeams.h"
#include "tests/support/ScopedUmask.h"

namespace qivra {
namespace {

namespace fs = std::filesystem;

// Under the usual umask 022 the product's folders and files would be readable
// by everyone; set before the seams make their folders.
struct UsualUmask {
    testing::ScopedUmask umask{022};
};

class PrivateFilesTest : public ::testing::Test,
                         protected UsualUmask,
                         protected testing::EngineSeamsRoot,
                         protected testing::SimulatedEngineSeams {
protected:
    PrivateFilesTest() : SimulatedEngineSeams(root.path()) {}

    std::shared_ptr<QVEngine> startEngine() {
        auto engine = QVEngine::create(dependencies(keyring, detector));
        loop.runUntilIdle();
        return engine;
    }
    // Adds a shortcut and saves at once, as the editor's sheets do.
    static void addShortcut(QVEngine& engine, const std::string& name) {
        engine.dataStore.edit([&](DataStore& store) {
            Shortcut shortcut;
            shortcut.id = EntityID(static_cast<std::uint32_t>(store.shortcuts.size() + 1));
            shortcut.name = name;
            store.shortcuts.push_back(shortcut);
        });
        engine.noteDataStoreEdited();
    }
    static fs::perms modeOf(const fs::path& path) {
        return fs::symlink_status(path).permissions() & fs::perms::all;
    }
    fs::path dataFolder() const { return root / "data" / "qivra-pro" / "store"; }
};

TEST_F(PrivateFilesTest, EveryFolderAndFileTheEngineMakesIsTheUsersAlone) {
    const auto engine = startEngine();
    addShortcut(*engine, "Passwords");
    engine->appendLog("Passwords", "typed", false, false);
    debugLog.write("Passwords typed");
    loop.runUntilIdle();
    engine->stop();
    loop.runUntilIdle();

    for (const fs::path& folder : {root / "data", dataFolder(), root / "logs"})
        EXPECT_EQ(modeOf(folder), fs::perms::owner_all) << folder;
    const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    for (const fs::path& file :
         {dataFolder() / "DataStore.json", dataFolder() / ".qivrapro-established",
          dataFolder() / "ActivityReport.json", root / "logs" / "qivra_debug.log"})
        EXPECT_EQ(modeOf(file), ownerOnly) << file;
}

TEST_F(PrivateFilesTest, ALinkedDataStoreIsSavedThroughToTheUsersCopy) {
    // The user keeps the document in a synced folder and links it in.
    const fs::path synced = root / "Sync" / "DataStore.json";
    fs::create_directories(synced.parent_path());
    DataStore store;
    store.ensureMainMenu();
    platform::writeFileAtomically(synced, store.encodeDocument());
    fs::create_symlink(synced, dataFolder() / "DataStore.json");

    const auto engine = startEngine();
    addShortcut(*engine, "Synced");
    loop.runUntilIdle();  // the save worker

    EXPECT_TRUE(fs::is_symlink(dataFolder() / "DataStore.json")) << "the link stays";
    const auto saved = DataStore::decodeDocument(platform::readWholeFile(synced).value());
    ASSERT_EQ(saved.shortcuts.size(), 1u);
    EXPECT_EQ(saved.shortcuts[0].name, "Synced");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(synced.parent_path()))
        ++files;
    EXPECT_EQ(files, 1u) << "written atomically in the synced folder, nothing left behind";
}

}  // namespace
}  // namespace qivra
