#include "engine/DataPersistence.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/AtomicFile.h"
#include "platform/log/SystemLog.h"
#include "platform/sim/SimulatedCloudStorage.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/TempFolder.h"

namespace qivra {
namespace {

namespace fs = std::filesystem;
using platform::readWholeFile;

// A store with `shortcuts` shortcuts (each using one command and one
// launcher when there are any), `actions` commands, and extra `menus`.
DataStore storeWith(int shortcuts, int actions, int menus = 0, int contexts = 0) {
    DataStore store;
    for (int i = 1; i <= actions; ++i)
        store.actions.push_back({EntityID(i), "a", "PauseShortcut"});
    for (int i = 1; i <= shortcuts; ++i) {
        Shortcut shortcut;
        shortcut.id = EntityID(i);
        shortcut.name = "s" + std::to_string(i);
        if (actions > 0) shortcut.actions.push_back({EntityID(1)});
        store.shortcuts.push_back(shortcut);
    }
    for (int i = 1; i <= menus; ++i)
        store.menus.push_back({EntityID(i), "m"});
    for (int i = 1; i <= contexts; ++i)
        store.contexts.push_back(Context{EntityID(i)});
    return store;
}

// An earlier product's data folder with the given data and skipped items.
class FakeLegacyReader final : public LegacyPlistReader {
public:
    std::optional<fs::path> folder;
    LegacyMigrationDetail detail;

    std::optional<fs::path> resolveLegacyDirectory() const override { return folder; }
    std::int64_t legacyItemCount(const fs::path&) const override {
        return static_cast<std::int64_t>(detail.store.shortcuts.size() +
                                         detail.store.actions.size());
    }
    LegacyMigrationDetail loadDataStoreWithDetail(const std::optional<fs::path>&) const override {
        return detail;
    }
};

class DataPersistenceTest : public ::testing::Test {
protected:
    fs::path local() const { return root / "data" / "qivra-pro" / "store" / "DataStore.json"; }
    fs::path cloud() const { return root / "container" / "Documents" / "DataStore.json"; }
    fs::path localMarker() const {
        return root / "data" / "qivra-pro" / "store" / ".qivrapro-established";
    }
    fs::path cloudMarker() const {
        return root / "container" / "Documents" / ".qivrapro-established";
    }
    void useContainer(bool signedIn = true) {
        storage.setContainerFolder(root / "container");
        storage.setSignedIn(signedIn);
        sync.ensureDirectoriesExist();
    }
    static void write(const fs::path& file, const DataStore& store) {
        fs::create_directories(file.parent_path());
        platform::writeFileAtomically(file, store.encodeDocument());
    }
    static DataStore read(const fs::path& file) {
        return DataStore::decodeDocument(*readWholeFile(file));
    }

    testing::TempFolder root;
    platform::VirtualTimeLoop loop;
    platform::SimulatedCloudStorage storage;
    CloudSyncManager sync{storage, platform::AppPaths::rootedAt(root.path()), loop};
    FakeLegacyReader legacy;
    int credentialMoves = 0;
    DataPersistence persistence{{sync, legacy, loop, [this](DataStore&) {
                                     ++credentialMoves;
                                     return false;
                                 }}};
    platform::SystemLogCapture log;
};

TEST_F(DataPersistenceTest, FreshInstallGivesADefaultStoreAndWritesNothing) {
    EXPECT_EQ(persistence.loadOrMigrate(), DataStore());
    EXPECT_FALSE(fs::exists(local()));
    EXPECT_FALSE(fs::exists(localMarker()));
    EXPECT_EQ(persistence.lastMigrationReport, std::nullopt);
}

TEST_F(DataPersistenceTest, SaveWritesSortedPrettyJsonAndTheMarker) {
    persistence.save(storeWith(1, 1));
    const std::string text = *readWholeFile(local());
    EXPECT_EQ(text, storeWith(1, 1).encodeDocument() + "\n");
    EXPECT_LT(text.find("\"actions\""), text.find("\"contexts\"")) << "keys sorted";
    EXPECT_NE(text.find("\n  \""), std::string::npos) << "pretty-printed";
    EXPECT_TRUE(fs::exists(localMarker()));
    EXPECT_EQ(credentialMoves, 1) << "credentials leave the copy before it is written";
    EXPECT_EQ(persistence.storeModificationDate().has_value(), true);
}

TEST_F(DataPersistenceTest, SignedInSaveMirrorsTheContainerCopyLocally) {
    useContainer();
    persistence.save(storeWith(2, 1));
    EXPECT_EQ(read(cloud()), storeWith(2, 1));
    EXPECT_EQ(readWholeFile(local()), readWholeFile(cloud()));
    EXPECT_TRUE(fs::exists(cloudMarker()));
}

TEST_F(DataPersistenceTest, RicherLocalMirrorIsRecoveredIntoTheContainer) {
    useContainer();
    write(cloud(), storeWith(1, 1));
    write(local(), storeWith(3, 2));
    EXPECT_EQ(persistence.loadOrMigrate(), storeWith(3, 2));
    EXPECT_EQ(read(cloud()), storeWith(3, 2));
    EXPECT_EQ(log.count("[DataPersistence] Recovered richer local DataStore into active directory"),
              1u);
}

TEST_F(DataPersistenceTest, EqualScoresWithMoreLocalShortcutsKeepLocalAndWriteNothing) {
    useContainer();
    const DataStore active = storeWith(0, 1);  // 8 points
    DataStore mirror = storeWith(2, 0);        // 8 points, more shortcuts
    write(cloud(), active);
    write(local(), mirror);
    const auto before = readWholeFile(cloud());
    EXPECT_EQ(DataPersistence::contentScore(active), DataPersistence::contentScore(mirror));
    EXPECT_EQ(persistence.loadOrMigrate(), mirror);
    EXPECT_EQ(readWholeFile(cloud()), before);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DataPersistenceTest, EmptyFileBehavesAsMissing) {
    useContainer();
    fs::create_directories(cloud().parent_path());
    std::ofstream(cloud()).close();
    write(local(), storeWith(1, 1));
    EXPECT_EQ(persistence.loadOrMigrate(), storeWith(1, 1));
    EXPECT_EQ(read(cloud()), storeWith(1, 1)) << "only the mirror was there: it is saved";
    EXPECT_EQ(std::distance(fs::directory_iterator(cloud().parent_path()), {}), 2)
        << "DataStore.json and the marker; nothing kept aside for an empty file";
}

TEST_F(DataPersistenceTest, UndecodableFileIsKeptAsideBeforeAnythingReplacesIt) {
    fs::create_directories(local().parent_path());
    const std::string broken = R"({"actions": [], "apiKey": "sk-abc)";
    std::ofstream(local()) << broken;
    EXPECT_EQ(persistence.loadOrMigrate(), DataStore());
    const fs::path kept = local().parent_path() / "DataStore.undecodable-20260101T000000Z.json";
    EXPECT_EQ(readWholeFile(kept), broken);
    EXPECT_FALSE(fs::exists(local()));
    ASSERT_EQ(log.count("could not be decoded and was kept as"), 1u);
    EXPECT_EQ(log.lines()[0].find("sk-abc"), std::string::npos) << "no document text in the log";

    persistence.save(DataStore());
    EXPECT_EQ(readWholeFile(kept), broken) << "the next save does not touch the kept copy";
}

TEST_F(DataPersistenceTest, SignedInEmptyContainerRecoversAMirrorWithOnlyMenus) {
    useContainer();
    write(cloud(), DataStore());
    write(local(), storeWith(0, 0, 1, 1));
    EXPECT_EQ(persistence.loadOrMigrate(), storeWith(0, 0, 1, 1));
    EXPECT_EQ(log.count("[DataPersistence] Recovered local DataStore into active directory"), 1u);
    EXPECT_TRUE(fs::exists(cloudMarker()));
}

class LegacyMigrationTest : public DataPersistenceTest {
protected:
    LegacyMigrationTest() {
        legacy.folder = root / "legacy";
        legacy.detail.store = storeWith(1, 2, 1);
        legacy.detail.report = LegacyMigrationReport::of(legacy.detail.store);
        for (int i = 0; i < 30; ++i)
            legacy.detail.skipped.push_back({"action", "x", "unknown", std::nullopt});
    }
};

TEST_F(LegacyMigrationTest, FirstLaunchMigratesSavesAndReports) {
    EXPECT_EQ(persistence.loadOrMigrate(), storeWith(1, 2, 1));
    EXPECT_EQ(read(local()), storeWith(1, 2, 1));
    EXPECT_TRUE(fs::exists(localMarker()));
    ASSERT_TRUE(persistence.lastMigrationReport);
    EXPECT_EQ(persistence.lastMigrationReport->summary(), "1 shortcut, 2 actions, 1 menu");
    EXPECT_EQ(log.count("[DataPersistence] Migrated legacy Qivra data: 1 shortcut, 2 actions, "
                        "1 menu; 30 items skipped"),
              1u);
    EXPECT_EQ(log.count("[LegacyMigration] skipped action 'x': unknown"), 25u);
}

TEST_F(LegacyMigrationTest, MarkerBlocksMigrationForGood) {
    fs::create_directories(localMarker().parent_path());
    std::ofstream(localMarker()).close();
    EXPECT_EQ(persistence.loadOrMigrate(), DataStore());
    EXPECT_EQ(persistence.lastMigrationReport, std::nullopt);
    EXPECT_FALSE(fs::exists(local()));
}

TEST(LegacyMigrationReportTest, SummaryAndScore) {
    EXPECT_EQ(LegacyMigrationReport{}.summary(), "No shortcuts found");
    EXPECT_EQ((LegacyMigrationReport{1, 1, 1, 1, 1, 1}.summary()),
              "1 shortcut, 1 action, 1 trigger, 1 context, 1 menu, 1 palette");
    EXPECT_EQ((LegacyMigrationReport{0, 0, 2, 0, 0, 3}.summary()), "2 triggers, 3 palettes");

    // One shortcut using two commands and one launcher, in a store with two
    // commands and one launcher: 16 + 8 + 4 + (12 + 2 + 2).
    DataStore store = storeWith(0, 2);
    store.launchers.push_back({EntityID(1)});
    Shortcut shortcut;
    shortcut.actions = {{EntityID(1)}, {EntityID(2)}};
    shortcut.launchers = {{EntityID(1)}};
    store.shortcuts.push_back(shortcut);
    EXPECT_EQ(DataPersistence::contentScore(store), 44);
}

}  // namespace
}  // namespace qivra
