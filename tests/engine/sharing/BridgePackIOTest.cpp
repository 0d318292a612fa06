#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <unordered_set>

#include "engine/sharing/BridgePackIO.h"
#include "tests/engine/sharing/SharingTestSupport.h"

namespace qivra {
namespace {

using namespace qivra::testing;

BridgePack samplePack() {
    BridgePack pack;
    pack.manifest = {
        "com.example.pack", "Pack", "For the editor", "1.0",        "Ann", "org.example.Editor",
        "Editor",           "0.1",  {"edit"},         std::nullopt, "MIT"};
    DataStore& store = pack.dataStore;
    store.actions = {command(1, "a"), command(2, "b"), command(3, "c"), command(4, "d"),
                     command(5, "e")};
    store.launchers = {hotkeyLauncher(1), hotkeyLauncher(2, 14)};
    store.contexts = {context(1, "Editor")};
    store.shortcuts = {shortcut(1, "One", {1, 2}, {1}, {1}), shortcut(2, "Two", {3, 4}, {2}),
                       shortcut(3, "Three", {5})};
    QVMenu menu;
    menu.id = 1;
    store.menus = {menu};
    Palette palette;
    palette.id = 1;
    store.palettes = {palette};
    pack.aiSystemPrompt = "You help with the editor.";
    pack.appKeyboardShortcuts =
        std::vector<AppShortcutRef>{{"Save", "Ctrl+S", "File > Save", std::nullopt, "often"}};
    return pack;
}

// Bytes that read as the given big-endian numbers, in turn.
BridgePackIO::RandomSource scripted(std::deque<std::uint32_t> values) {
    return [values = std::move(values)](std::span<std::byte> out) mutable {
        const std::uint32_t value = values.front();
        values.pop_front();
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<std::byte>(value >> (8 * (out.size() - 1 - i)));
    };
}

TEST(BridgePackIOTest, ExportAndLoadRoundTripWithSortedKeys) {
    const BridgePack pack = samplePack();
    const std::string text = BridgePackIO::exportPack(pack);
    EXPECT_EQ(BridgePackIO::load(text), pack);
    std::vector<std::string> top;
    const auto ordered = nlohmann::ordered_json::parse(text);
    for (const auto& [key, value] : ordered.items())
        top.push_back(key);
    EXPECT_EQ(top, (std::vector<std::string>{"aiSystemPrompt", "appKeyboardShortcuts", "dataStore",
                                             "manifest"}));
    EXPECT_EQ(text.find("\"url\""), std::string::npos);
}

TEST(BridgePackIOTest, OptionalsMayBeNullOrMissingAndRequiredKeysMayNot) {
    Json json = coding::encode(samplePack());
    json["manifest"]["license"] = nullptr;
    json["manifest"]["url"] = nullptr;
    json["appKeyboardShortcuts"] = nullptr;
    json["extra"] = 1;
    const BridgePack loaded = BridgePackIO::load(json.dump());
    EXPECT_FALSE(loaded.manifest.license || loaded.manifest.url || loaded.appKeyboardShortcuts);
    const std::string again = BridgePackIO::exportPack(loaded);
    for (const char* key : {"\"license\"", "\"url\"", "\"appKeyboardShortcuts\"", "\"extra\""})
        EXPECT_EQ(again.find(key), std::string::npos) << key;

    for (const char* key : {"tags", "id", "targetAppName"}) {
        Json broken = coding::encode(samplePack());
        broken["manifest"].erase(key);
        EXPECT_THROW(BridgePackIO::load(broken.dump()), DecodingError) << key;
    }
    for (const char* key : {"actions", "preferences", "nextPaletteID"}) {
        Json broken = coding::encode(samplePack());
        broken["dataStore"].erase(key);
        EXPECT_THROW(BridgePackIO::load(broken.dump()), DecodingError) << key;
    }
    Json noPrompt = coding::encode(samplePack());
    noPrompt.erase("aiSystemPrompt");
    EXPECT_THROW(BridgePackIO::load(noPrompt.dump()), DecodingError);
    EXPECT_THROW(BridgePackIO::load("[1]"), DecodingError);
}

TEST(BridgePackIOTest, InstallAddsRandomIdentifiersAndKeepsCounters) {
    const BridgePack pack = samplePack();
    DataStore store;
    const auto first = BridgePackIO::install(pack, store);
    const auto second = BridgePackIO::install(pack, store);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.summary(), "Pack v1.0: 3 shortcuts, 5 actions, 2 triggers installed.");
    EXPECT_EQ(first.contextsInstalled, 1);
    EXPECT_EQ(store.shortcuts.size(), 6u);
    EXPECT_EQ(store.actions.size(), 10u);
    EXPECT_TRUE(store.menus.empty() && store.palettes.empty());
    EXPECT_EQ(store.nextActionID, 1u);
    EXPECT_EQ(store.nextShortcutID, 1u);

    std::unordered_set<std::uint32_t> ids;
    auto collect = [&](const auto& records) {
        for (const auto& record : records) {
            EXPECT_GE(record.id.rawValue, 10000u);
            EXPECT_TRUE(ids.insert(record.id.rawValue).second);
        }
    };
    collect(store.shortcuts);
    collect(store.actions);
    collect(store.launchers);
    collect(store.contexts);
    // References follow their records into each copy.
    for (std::size_t copy = 0; copy < 2; ++copy) {
        const Shortcut& one = store.shortcuts[copy * 3];
        EXPECT_EQ(store.action(one.actions[1].actionID)->name, "b");
        EXPECT_EQ(one.launchers[0].launcherID, store.launchers[copy * 2].id);
        EXPECT_EQ(one.contexts[0].contextID, store.contexts[copy].id);
    }
    EXPECT_EQ(BridgePackIO::InstallReport{}.summary(),
              " v: 0 shortcuts, 0 actions, 0 triggers installed.");
}

TEST(BridgePackIOTest, DrawsSkipTakenAndLowValuesAndLeaveTheCounterSafe) {
    BridgePack pack;
    pack.dataStore.actions = {command(1, "a")};
    pack.dataStore.shortcuts = {shortcut(1, "S", {1, 9})};  // 9 is no command of the pack
    DataStore store;
    store.actions = {command(20000, "mine")};
    store.nextActionID = 10000;
    // 5 is below the range, 20000 is taken, 10000 is free; then the shortcut.
    const auto report =
        BridgePackIO::install(pack, store, scripted({5, 20000, 10000, 10000, 30000}));
    EXPECT_EQ(store.actions[1].id, EntityID(10000));
    EXPECT_EQ(store.shortcuts[0].id, EntityID(30000));
    ASSERT_EQ(store.shortcuts[0].actions.size(), 1u);
    EXPECT_EQ(store.shortcuts[0].actions[0].actionID, EntityID(10000));
    EXPECT_EQ(report.referencesDropped, 1);
    // The counter stayed at 10000; the next command skips what the pack took.
    EXPECT_EQ(store.nextAction(), EntityID(10001));
}

}  // namespace
}  // namespace qivra
