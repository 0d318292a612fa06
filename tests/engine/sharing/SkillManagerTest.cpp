#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/sharing/SkillManager.h"
#include "models/skills/InstalledSkillRecord.h"
#include "platform/hash/Sha256.h"
#include "tests/engine/sharing/SkillTestSupport.h"
#include "tests/support/TestTree.h"

namespace qivra {
namespace {

namespace fs = std::filesystem;
using namespace qivra::testing;

DataStore storeWithSkills() {
    DataStore store;
    store.actions = {command(1, "Type name"), command(2, "List"), command(3, "Unused")};
    store.launchers = {hotkeyLauncher(1), hotkeyLauncher(2, 14)};
    store.contexts = {context(1, "Editor")};
    // Shortcut 1 names command 7, which the store lacks.
    store.shortcuts = {shortcut(1, "First", {1, 2, 7}, {1}, {1}), shortcut(2, "Second", {2}, {2})};
    store.shortcuts[1].actions[0].isActive = false;
    store.nextActionID = 4;
    store.nextLauncherID = 3;
    store.nextContextID = 2;
    store.nextShortcutID = 3;
    return store;
}

SkillMetadata metadata() {
    return {"com.example.tools",        "Tools",    "Handy", "2.0", "Ann",    "https://example.com",
            SkillCategory::development, {"a", "b"}, "icon",  "0.1", "Read me"};
}

std::vector<std::uint32_t> rawIDs(const auto& records) {
    std::vector<std::uint32_t> ids;
    for (const auto& record : records)
        ids.push_back(record.id.rawValue);
    std::sort(ids.begin(), ids.end());
    return ids;
}

class SkillManagerTest : public ::testing::Test {
protected:
    fs::path skills() const { return folder_.path() / "data" / "qivra-pro" / "skills"; }
    SkillManager manager() {
        return SkillManager({skills(), clock_, http_, SkillCatalogue::builtIn("https://r.test")});
    }
    std::set<std::string> skillFolderNames() const {
        std::set<std::string> names;
        std::error_code error;
        for (fs::directory_iterator it(skills(), error), end; !error && it != end; ++it)
            names.insert(it->path().filename().string());
        return names;
    }
    Skill packageWith(const std::string& id, const DataStore& from, std::vector<EntityID> ids) {
        SkillMetadata meta = metadata();
        meta.id = id;
        return SkillManager::readPackage(manager().exportAsSkill(ids, meta, from));
    }

    FailingHttp http_;

private:
    TempFolder folder_{"qivra-skills"};
    FixedClock clock_{std::chrono::milliseconds(250)};
};

TEST_F(SkillManagerTest, ExportCarriesEachUsedRecordOnceWithTheMetadata) {
    const DataStore store = storeWithSkills();
    const std::string text = manager().exportAsSkill({2, 1, 99}, metadata(), store);
    const Skill skill = SkillManager::readPackage(text);
    EXPECT_EQ(static_cast<const SkillMetadata&>(skill), metadata());
    EXPECT_EQ(skill.shortcuts, (std::vector<Shortcut>{store.shortcuts[1], store.shortcuts[0]}));
    // Command 2 is shared and inactive in one shortcut; command 7 is missing
    // but its reference stays.
    EXPECT_EQ(rawIDs(skill.actions), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(skill.shortcuts[1].actions.back().actionID, EntityID(7));
    EXPECT_EQ(rawIDs(skill.launchers), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(rawIDs(skill.contexts), (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(text.find("installDate"), std::string::npos);
    EXPECT_EQ(text.find("sourceURL"), std::string::npos);
    // Keys stand in ascending order at every level.
    const auto ordered = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& [key, value] : ordered.items())
        keys.push_back(key);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(keys.front(), "actions");

    const Skill none = SkillManager::readPackage(manager().exportAsSkill({42}, metadata(), store));
    EXPECT_EQ(static_cast<const SkillMetadata&>(none), metadata());
    EXPECT_TRUE(none.shortcuts.empty() && none.actions.empty() && none.launchers.empty() &&
                none.contexts.empty());
}

TEST_F(SkillManagerTest, InstallNumbersFromEachCounterAndWritesTheFolder) {
    DataStore source;
    source.actions = {command(5, "a"), command(6, "b"), command(7, "c")};
    source.launchers = {hotkeyLauncher(5)};
    source.contexts = {context(5, "ctx")};
    source.shortcuts = {shortcut(5, "S", {7, 5, 6}, {5}, {5})};
    const Skill package = packageWith("com.example.three", source, {5});

    DataStore store;
    store.nextActionID = 10;
    store.nextLauncherID = 20;
    store.nextContextID = 30;
    store.nextShortcutID = 40;
    const Skill installed = manager().installSkill(packageText(package), store, true);

    EXPECT_EQ(rawIDs(store.actions), (std::vector<std::uint32_t>{10, 11, 12}));
    EXPECT_EQ(store.actions[0].name, "a");
    EXPECT_EQ(store.nextActionID, 13u);
    EXPECT_EQ(store.launchers[0].id, EntityID(20));
    EXPECT_EQ(store.contexts[0].id, EntityID(30));
    EXPECT_EQ(store.shortcuts[0].id, EntityID(40));
    EXPECT_EQ(store.nextShortcutID, 41u);
    const auto& references = store.shortcuts[0].actions;
    EXPECT_EQ(references[0].actionID, EntityID(12));
    EXPECT_EQ(references[1].actionID, EntityID(10));
    EXPECT_EQ(store.shortcuts[0].launchers[0].launcherID, EntityID(20));
    EXPECT_EQ(store.shortcuts[0].contexts[0].contextID, EntityID(30));

    const fs::path folder = skills() / "com.example.three";
    const std::string skillJson = fileText(folder / "skill.json");
    EXPECT_NE(skillJson.find("\"installDate\": \"2025-03-01T09:30:00Z\""), std::string::npos);
    EXPECT_EQ(SkillManager::readPackage(skillJson), installed);
    EXPECT_EQ(installed.shortcuts, store.shortcuts);
    const auto record = coding::decodeValue<InstalledSkillRecord>(
        coding::parseJson(fileText(folder / "mapping.json")));
    EXPECT_EQ(record, (InstalledSkillRecord{"com.example.three", {40}, {10, 11, 12}, {20}, {30}}));
    EXPECT_EQ(fs::status(folder / "mapping.json").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(skillFolderNames(), std::set<std::string>{"com.example.three"});
}

TEST_F(SkillManagerTest, APreviewCountsThePackageAndNamesItsPowerfulCommands) {
    DataStore source;
    Action clean = command(5, "Clean");
    clean.pluginClass = "CommandShortcut";
    source.actions = {command(6, "Type"), clean};
    source.launchers = {hotkeyLauncher(5)};
    source.shortcuts = {shortcut(5, "S", {6, 5}, {5}, {})};
    const ImportPreview preview =
        SkillManager::previewPackage(packageText(packageWith("com.example.clean", source, {5})));
    EXPECT_EQ(preview.shortcuts, 1);
    EXPECT_EQ(preview.actions, 2);
    EXPECT_EQ(preview.launchers, 1);
    EXPECT_EQ(preview.contexts, 0);
    EXPECT_EQ(preview.dangerousActions,
              (std::vector<ImportPreview::DangerousAction>{{"Clean", "CommandShortcut"}}));
    // Reading a preview writes nothing.
    EXPECT_TRUE(skillFolderNames().empty());
    EXPECT_THROW(SkillManager::previewPackage("not a package"), std::exception);
    EXPECT_THROW(SkillManager::previewPackage(std::string(SkillManager::maxPackageBytes + 1, ' ')),
                 SkillError);
}

TEST_F(SkillManagerTest, ReferencesOutsideThePackageAreDroppedAndTheLaterTwinWins) {
    DataStore store = storeWithSkills();  // holds an unrelated command 1
    Skill package = emptySkill("com.example.refs");
    package.actions = {command(3, "first"), command(3, "second")};
    package.shortcuts = {shortcut(8, "S", {3, 1}, {4}, {4})};
    manager().installSkill(packageText(package), store, true);
    const Shortcut& added = store.shortcuts.back();
    ASSERT_EQ(added.actions.size(), 1u);
    EXPECT_EQ(store.action(added.actions[0].actionID)->name, "second");
    EXPECT_TRUE(added.launchers.empty());
    EXPECT_TRUE(added.contexts.empty());
}

// A package file from someone else runs nothing until the user turns its
// shortcuts on; skill.json keeps them as they were installed.
TEST_F(SkillManagerTest, AFilesShortcutsAreInstalledSwitchedOffUnlessTurnedOn) {
    Skill package = emptySkill("com.example.timer");
    package.actions = {command(1, "Fetch", "CommandShortcut")};
    package.launchers = {{1, DateTrigger{}, std::nullopt}};
    package.shortcuts = {shortcut(1, "Every noon", {1}, {1}), shortcut(2, "Off", {1})};
    package.shortcuts[1].isActive = false;
    for (const bool turnOn : {false, true}) {
        DataStore store;
        const Skill installed = manager().installSkill(packageText(package), store, turnOn);
        ASSERT_EQ(store.shortcuts.size(), 2u);
        EXPECT_EQ(store.shortcuts[0].isActive, turnOn);
        EXPECT_EQ(store.shortcuts[1].isActive, turnOn);
        EXPECT_EQ(installed.shortcuts, store.shortcuts);
        manager().uninstallSkill(package.id, store);
    }
}

TEST_F(SkillManagerTest, EmptyPackageInstallsAndUninstallsOnlyItsFolder) {
    DataStore store = storeWithSkills();
    manager().installSkill(packageText(emptySkill("empty")), store, true);
    EXPECT_EQ(store, storeWithSkills());
    EXPECT_TRUE(fs::exists(skills() / "empty" / "skill.json"));
    const auto record = coding::decodeValue<InstalledSkillRecord>(
        coding::parseJson(fileText(skills() / "empty" / "mapping.json")));
    EXPECT_EQ(record, (InstalledSkillRecord{"empty", {}, {}, {}, {}}));

    manager().uninstallSkill("empty", store);
    EXPECT_EQ(store, storeWithSkills());
    EXPECT_TRUE(fs::is_directory(skills()));
    EXPECT_TRUE(skillFolderNames().empty());
}

TEST_F(SkillManagerTest, UninstallRemovesExactlyTheRecordedRecords) {
    const DataStore original = storeWithSkills();
    DataStore store = original;
    const Skill package = packageWith("com.example.tools", original, {1, 2});
    manager().installSkill(packageText(package), store, true);
    ASSERT_EQ(store.shortcuts.size(), 4u);
    DataStore whole = store;

    manager().uninstallSkill("com.example.tools", whole);
    EXPECT_EQ(whole, [&] {
        DataStore expected = original;
        expected.nextActionID = store.nextActionID;  // counters stay advanced
        expected.nextShortcutID = store.nextShortcutID;
        expected.nextLauncherID = store.nextLauncherID;
        expected.nextContextID = store.nextContextID;
        return expected;
    }());

    // The user deleted one of the skill's shortcuts and commands meanwhile.
    DataStore edited = original;
    manager().installSkill(packageText(package), edited, true);
    edited.shortcuts.pop_back();
    edited.actions.pop_back();
    manager().uninstallSkill("com.example.tools", edited);
    EXPECT_EQ(edited.shortcuts, original.shortcuts);
    EXPECT_EQ(edited.actions, original.actions);
}

TEST_F(SkillManagerTest, UninstallWithoutARecordIsNotInstalled) {
    DataStore store = storeWithSkills();
    fs::create_directories(skills() / "bare");
    writeText(skills() / "bare" / "skill.json", packageText(emptySkill("bare")));
    for (const std::string id : {"x", "bare", "..", "", "a/b"}) {
        try {
            manager().uninstallSkill(id, store);
            ADD_FAILURE() << id;
        } catch (const SkillError& error) {
            EXPECT_EQ(error.which(), SkillError::Case::skillNotFound);
            EXPECT_EQ(std::string(error.what()), "Skill '" + id + "' is not installed.");
        }
    }
    EXPECT_EQ(store, storeWithSkills());
    EXPECT_TRUE(fs::exists(skills() / "bare" / "skill.json"));
}

TEST_F(SkillManagerTest, UnsafeIdentifiersAndBadPackagesChangeNothing) {
    const std::string nul("..\0x", 4);
    for (const std::string& id :
         {std::string(".."), std::string(), std::string("a/b"), std::string(".hidden"), nul,
          std::string(201, 'a'), std::string("caf\xC3\xA9")}) {
        DataStore store = storeWithSkills();
        Skill package = emptySkill(id);
        package.actions = {command(1, "x")};
        try {
            manager().installSkill(packageText(package), store, true);
            ADD_FAILURE() << id;
        } catch (const SkillError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "The .qvskill file does not contain a valid skill.");
        }
        EXPECT_EQ(store, storeWithSkills());
    }
    EXPECT_TRUE(SkillManager::isSafeSkillID(std::string(200, 'a')));
    EXPECT_TRUE(SkillManager::isSafeSkillID("com.example_tool-2"));

    DataStore store = storeWithSkills();
    Json other = coding::encode(emptySkill("cat"));
    other["category"] = "other";
    for (const std::string& bytes : {std::string("not json"), other.dump(), std::string("[]")})
        EXPECT_THROW(manager().installSkill(bytes, store, true), DecodingError);
    EXPECT_EQ(store, storeWithSkills());
    EXPECT_TRUE(skillFolderNames().empty());
}

TEST_F(SkillManagerTest, ReinstallOverflowAndFolderFailuresChangeNothing) {
    DataStore store = storeWithSkills();
    Skill package = emptySkill("twice");
    package.actions = {command(1, "a"), command(2, "b")};
    manager().installSkill(packageText(package), store, true);
    const DataStore once = store;
    try {
        manager().installSkill(packageText(package), store, true);
        ADD_FAILURE();
    } catch (const SkillError& error) {
        EXPECT_EQ(std::string(error.what()), "Skill 'twice' is already installed.");
    }
    EXPECT_EQ(store, once);

    // Only one identifier is left before the counter's end.
    store.nextActionID = 0xFFFFFFFEu;
    const DataStore nearEnd = store;
    package.id = "overflow";
    EXPECT_THROW(manager().installSkill(packageText(package), store, true), IdentifierExhausted);
    EXPECT_EQ(store, nearEnd);
    EXPECT_EQ(skillFolderNames(), std::set<std::string>{"twice"});

    // A file where the skills folder should be.
    fs::remove_all(skills());
    writeText(skills(), "in the way");
    package.id = "blocked";
    store = storeWithSkills();
    EXPECT_THROW(manager().installSkill(packageText(package), store, true), SkillError);
    EXPECT_EQ(store, storeWithSkills());
    EXPECT_EQ(fileText(skills()), "in the way");
}

TEST_F(SkillManagerTest, ListingShowsReadableSkillsOnlyAndCreatesNothing) {
    EXPECT_TRUE(manager().loadInstalledSkills().empty());
    EXPECT_FALSE(fs::exists(skills()));

    DataStore store = storeWithSkills();
    manager().installSkill(packageText(emptySkill("one")), store, true);
    manager().installSkill(packageText(emptySkill("two")), store, true);
    fs::remove(skills() / "two" / "mapping.json");  // still listed
    writeText(skills() / ".hidden" / "skill.json", packageText(emptySkill("hidden")));
    fs::create_directories(skills() / "empty-folder");
    writeText(skills() / "broken" / "skill.json", "{");
    Json other = coding::encode(emptySkill("other"));
    other["category"] = "other";
    writeText(skills() / "other" / "skill.json", other.dump());
    writeText(skills() / "stray-file", packageText(emptySkill("stray")));

    std::set<std::string> listed;
    for (const auto& skill : manager().loadInstalledSkills())
        listed.insert(skill.id);
    EXPECT_EQ(listed, (std::set<std::string>{"one", "two"}));
}

TEST_F(SkillManagerTest, TheCatalogueIsBuiltInAndPinnedToTheRepositoryPackages) {
    const auto first = manager().fetchRegistrySkills();
    EXPECT_EQ(manager().fetchRegistrySkills(), first);
    EXPECT_EQ(http_.requests, 0);
    ASSERT_EQ(first.size(), 5u);
    const std::vector<SkillCategory> categories{SkillCategory::productivity,
                                                SkillCategory::development, SkillCategory::system,
                                                SkillCategory::ai, SkillCategory::media};
    const SkillCatalogue catalogue = SkillCatalogue::builtIn("https://r.test");
    for (std::size_t i = 0; i < first.size(); ++i) {
        const SkillManifest& manifest = first[i];
        EXPECT_EQ(manifest.category, categories[i]);
        EXPECT_EQ(manifest.downloadURL,
                  "https://r.test/skills/" + manifest.id + "/" + manifest.version + ".qvskill");
        // The repository's package is what the digest pins, and it matches its row.
        const fs::path file = testing::inSourceTree(QIVRA_SKILL_CATALOGUE) / manifest.id /
                              (manifest.version + ".qvskill");
        const std::string bytes = fileText(file);
        EXPECT_EQ(platform::sha256Hex(bytes), catalogue.find(manifest)->sha256) << file;
        const Skill skill = SkillManager::readPackage(bytes);
        EXPECT_EQ(skill.id, manifest.id);
        EXPECT_EQ(skill.name, manifest.name);
        EXPECT_EQ(skill.version, manifest.version);
        EXPECT_EQ(skill.category, manifest.category);
        EXPECT_FALSE(skill.shortcuts.empty());
    }
}

}  // namespace
}  // namespace qivra
