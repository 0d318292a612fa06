// The starter bundle: its records, the references between them, and
// commands this program runs on Linux.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "editor/shell/StarterExamples.h"
#include "platform/sim/SimSystemCommands.h"
#include "platform/sim/SimTrash.h"
#include "tests/editor/EditorWindowFixture.h"

namespace qivra::editor {
namespace {

using namespace std::chrono_literals;

TEST(StarterExamples, HoldTheirRecordsAndReferOnlyToThemselves) {
    const ExportBundle bundle = starterExampleBundle(Date{});
    ASSERT_EQ(bundle.actions.size(), 28u);
    ASSERT_EQ(bundle.shortcuts.size(), 17u);
    ASSERT_EQ(bundle.launchers.size(), 10u);
    ASSERT_EQ(bundle.contexts.size(), 1u);
    EXPECT_TRUE(bundle.menus.empty());
    EXPECT_TRUE(bundle.palettes.empty());
    for (std::size_t i = 0; i < bundle.actions.size(); ++i)
        EXPECT_EQ(bundle.actions[i].id, EntityID(static_cast<std::uint32_t>(i + 1)));

    std::map<std::uint32_t, int> actionUses, launcherUses, contextUses;
    for (const auto& shortcut : bundle.shortcuts) {
        EXPECT_FALSE(shortcut.creatorNote.isEmpty()) << shortcut.name;
        for (const auto& reference : shortcut.actions)
            ++actionUses[reference.actionID.rawValue];
        for (const auto& reference : shortcut.launchers)
            ++launcherUses[reference.launcherID.rawValue];
        for (const auto& reference : shortcut.contexts)
            ++contextUses[reference.contextID.rawValue];
    }
    for (const auto& [id, uses] : actionUses)
        EXPECT_TRUE(id >= 1 && id <= 28) << id;
    EXPECT_EQ(actionUses.size(), 27u);
    EXPECT_FALSE(actionUses.contains(5)) << "Empty Trash is in the bundle but unused";
    EXPECT_EQ(launcherUses.size(), 10u);
    for (const auto& [id, uses] : launcherUses)
        EXPECT_EQ(uses, 1) << "launcher " << id;
    EXPECT_EQ(contextUses, (std::map<std::uint32_t, int>{{1, 1}}));
    EXPECT_EQ(bundle.shortcuts[5].contexts.size(), 1u) << "shortcut 6 has the context";
    EXPECT_EQ(std::count_if(bundle.shortcuts.begin(), bundle.shortcuts.end(),
                            [](const Shortcut& s) { return s.launchers.empty(); }),
              7);
}

TEST(StarterExamples, TwoBuildsDifferOnlyInTheirDate) {
    ExportBundle first = starterExampleBundle(Date{});
    const ExportBundle second = starterExampleBundle(Date{} + 3600s);
    EXPECT_NE(first, second);
    first.exportDate = second.exportDate;
    EXPECT_EQ(first, second);
}

TEST(StarterExamples, NameNoOtherDesktopAndHoldNoScriptsOrSecrets) {
    const ExportBundle bundle = starterExampleBundle(Date{});
    std::vector<std::string> texts;
    for (const auto& action : bundle.actions) {
        EXPECT_NE(action.pluginClass, "AppleScriptShortcut") << action.name;
        texts.push_back(action.name);
        for (const auto& [key, value] : action.data) {
            EXPECT_EQ(key.find("key"), std::string::npos) << action.name << ": " << key;
            EXPECT_EQ(key.find("endpoint"), std::string::npos) << action.name;
            if (value.stringValue()) texts.push_back(*value.stringValue());
        }
    }
    for (const auto& shortcut : bundle.shortcuts) {
        texts.push_back(shortcut.name);
        for (const auto& field : ShortcutCreatorNote::fields())
            texts.push_back(shortcut.creatorNote.text(field.text));
    }
    for (const auto& context : bundle.contexts) {
        texts.push_back(context.name);
        texts.push_back(context.applicationPath.value_or(""));
    }
    for (const auto& text : texts)
        for (const char* word : {"macOS", "Finder", "Mac ", "Mac.", "screencapture", "AppleScript",
                                 "/System/Library", "System Events"})
            EXPECT_EQ(text.find(word), std::string::npos) << word << " in: " << text;
}

class StarterExamplesEngineTest : public testing::EditorWindowFixture {
protected:
    // The system commands and the trash, which the engine's own seams leave out.
    platform::SimSystemCommands systemCommands;
    platform::SimTrash trash{root / "trash"};
};

TEST_F(StarterExamplesEngineTest, EveryCommandIsOfAPluginThisProgramRuns) {
    auto made = dependencies(keyring, detector);
    made.systemCommands = &systemCommands;
    made.trash = &trash;
    engine = QVEngine::create(made);
    loop.runUntilIdle();
    for (const auto& action : starterExampleBundle(Date{}).actions) {
        const auto* plugin = engine->pluginRunner().plugin(action);
        ASSERT_NE(plugin, nullptr) << action.name;
        const auto refusal = plugin->validate(action.data);
        EXPECT_TRUE(!refusal || refusal->find("not available") == std::string::npos)
            << action.name << ": " << *refusal;
    }
}

}  // namespace
}  // namespace qivra::editor
