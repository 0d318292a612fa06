#include <gtest/gtest.h>

#include <QCoreApplication>

#include "editor/shell/Manual.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/editor/QmlWindows.h"

namespace qivra::editor {
namespace {

constexpr const char* calculator = "/usr/share/applications/org.gnome.Calculator.desktop";

// "Work" (any application, two rules with parameters) and "Mail" (front).
DataStore contextStore() {
    DataStore store;
    AnyCodableMap params{{"keyCode", AnyCodable(std::int64_t(40))}};
    store.contexts.push_back(Context{.id = store.nextContext(),
                                     .name = "Work",
                                     .rules = {{true, ContextRuleType::excludeKeyCombo, params},
                                               {false, ContextRuleType::noKeyCombo, {}}},
                                     .editorRect = "{{0, 0}, {10, 10}}"});
    store.contexts.push_back(Context{.id = store.nextContext(),
                                     .name = "Mail",
                                     .contextType = ContextType::appActivated,
                                     .applicationPath = "/usr/share/applications/mail.desktop"});
    return store;
}

class ContextDetailSheetTest : public testing::EditorWindowFixture {
protected:
    ContextDetailSheetTest() { testing::ensureGuiApplication(); }
    ContextDetailSheetModel& edit(const char* key) {
        view->editContext(key);
        EXPECT_TRUE(view->contextSheet()->open());
        return *view->contextSheetModel();
    }
    Context stored(std::uint32_t id) const {
        for (const auto& context : engine->dataStore->contexts)
            if (context.id == EntityID(id)) return context;
        return {};
    }
};

TEST_F(ContextDetailSheetTest, ChoosingAnApplicationRenamesOnlyPlaceholderNames) {
    struct Case {
        const char* name;
        ContextType type;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"New Context", ContextType::appRunning, "org.gnome.Calculator running"},
        {"app mail", ContextType::appActivated, "org.gnome.Calculator front"},
        {"App mail", ContextType::appActivated, "App mail"},
        {"Work", ContextType::appRunning, "Work"},
        {"", ContextType::appDeactivated, "org.gnome.Calculator back"},
        {"", ContextType::appNotRunning, "org.gnome.Calculator not running"},
        {"New Context", ContextType::anyAppActivated, "org.gnome.Calculator"},
        {"new context", ContextType::appRunning, "new context"},
    };
    DataStore store;
    for (const auto& test : cases)
        store.contexts.push_back(
            Context{.id = store.nextContext(), .name = test.name, .contextType = test.type});
    open(store);
    for (std::uint32_t id = 1; id <= cases.size(); ++id) {
        const auto& test = cases[id - 1];
        auto& sheet = edit(("context:" + std::to_string(id)).c_str());
        sheet.chooseApplication();
        ASSERT_FALSE(panels.requests().empty());
        EXPECT_EQ(panels.requests().back().startFolder, "/usr/share/applications");
        panels.choose(calculator);
        EXPECT_EQ(stored(id).name, test.expected) << test.name;
        EXPECT_EQ(stored(id).applicationPath, calculator);
        EXPECT_EQ(sheet.appName(), "org.gnome.Calculator");
        EXPECT_EQ(sheet.header(), QString("Context: ") + test.expected);
        sheet.ok();
    }
}

// The picker offers the installed applications; the one chosen goes by the
// name its desktop entry gives, not its file's.
TEST_F(ContextDetailSheetTest, TheChosenApplicationGoesByItsName) {
    workspace.install({"org.gnome.Calculator", "Calculator", calculator, 0});
    DataStore store;
    store.contexts.push_back(Context{
        .id = store.nextContext(), .name = "New Context", .contextType = ContextType::appRunning});
    open(store);
    auto& sheet = edit("context:1");
    sheet.chooseApplication();
    ASSERT_FALSE(panels.requests().empty());
    EXPECT_EQ(panels.requests().back().kind, platform::FilePanelKind::ChooseApplication);
    panels.choose(calculator);
    EXPECT_EQ(sheet.appName(), "Calculator");
    EXPECT_EQ(stored(1).name, "Calculator running");
}

TEST_F(ContextDetailSheetTest, TheSheetShowsTheContextAndWritesEachEditAtOnce) {
    open(contextStore());
    auto& sheet = edit("context:1");
    EXPECT_EQ(sheet.header(), "Context: Work");
    EXPECT_FALSE(sheet.showsApplication()) << "\"No parameters\"";
    EXPECT_EQ(sheet.typeSymbol(), "globe");
    EXPECT_EQ(sheet.description(), "This context is active at all times.");
    sheet.setName("Work 2");
    EXPECT_EQ(stored(1).name, "Work 2") << "each keystroke is stored";
    EXPECT_EQ(sheet.header(), "Context: Work 2");
    sheet.setName("");
    EXPECT_EQ(sheet.header(), "Context: ");
    sheet.setName("Desk");

    // Rules: the box toggles without selecting; a new rule keeps the selection.
    ASSERT_EQ(sheet.rules().size(), 2);
    EXPECT_EQ(sheet.rules()[0].toMap()["label"], "Exclude Key Combination");
    EXPECT_EQ(sheet.rules()[1].toMap()["label"], "No Key Combination");
    EXPECT_FALSE(sheet.removeEnabled());
    sheet.toggleRule(1);
    EXPECT_TRUE(stored(1).rules[1].isActive);
    EXPECT_EQ(sheet.selectedRule(), -1);
    sheet.selectRule(0);
    sheet.addRule();
    EXPECT_EQ(sheet.selectedRule(), 0);
    ASSERT_EQ(stored(1).rules.size(), 3u);
    EXPECT_EQ(stored(1).rules[2], (ContextRule{true, ContextRuleType::excludeKeyCombo, {}}));
    EXPECT_TRUE(sheet.rules()[0].toMap()["selected"].toBool());
    sheet.selectRule(1);
    sheet.removeRule();
    EXPECT_EQ(sheet.selectedRule(), -1);
    EXPECT_FALSE(sheet.removeEnabled());
    ASSERT_EQ(stored(1).rules.size(), 2u);
    EXPECT_EQ(stored(1).rules[0].params, contextStore().contexts[0].rules[0].params)
        << "parameters stay untouched";
    EXPECT_EQ(stored(1).editorRect, "{{0, 0}, {10, 10}}");
    // A selection past the end does nothing and stays.
    sheet.selectRule(5);
    const DataStore before = *engine->dataStore;
    sheet.removeRule();
    EXPECT_EQ(*engine->dataStore, before);
    EXPECT_EQ(sheet.selectedRule(), 5);
    sheet.toggleRule(9);
    EXPECT_EQ(*engine->dataStore, before);

    sheet.openHelp();
    EXPECT_EQ(workspace.openedURLs(),
              std::vector<std::string>{manual.address(ManualSection::contexts)});

    // Cancel only closes: the edits stay.
    sheet.cancel();
    EXPECT_FALSE(view->contextSheet()->open());
    EXPECT_EQ(stored(1).name, "Desk");
}

TEST_F(ContextDetailSheetTest, TheApplicationRowFollowsThePath) {
    DataStore store = contextStore();
    store.contexts.push_back(Context{.id = store.nextContext(),
                                     .name = "Blank",
                                     .contextType = ContextType::appRunning,
                                     .applicationPath = ""});
    open(store);
    auto& mail = edit("context:2");
    EXPECT_TRUE(mail.showsApplication());
    EXPECT_EQ(mail.appName(), "mail");
    EXPECT_EQ(mail.typeSymbol(), "app.fill");
    mail.ok();
    auto& blank = edit("context:3");
    EXPECT_EQ(blank.appName(), "") << "\"No application selected\"";
    blank.chooseApplication();
    panels.cancel();
    EXPECT_EQ(stored(3).applicationPath, "") << "a cancelled chooser changes nothing";
}

TEST_F(ContextDetailSheetTest, TheSheetStaysOnItsContextWhenTheListChanges) {
    open(contextStore());
    auto& sheet = edit("context:2");
    // Another context goes: the sheet keeps editing "Mail".
    engine->dataStore.edit([](DataStore& store) { store.contexts.erase(store.contexts.begin()); });
    EXPECT_TRUE(view->contextSheet()->open());
    sheet.setName("Post");
    ASSERT_EQ(engine->dataStore->contexts.size(), 1u);
    EXPECT_EQ(engine->dataStore->contexts[0].name, "Post");

    // Its own context goes: the sheet closes and writes nothing.
    engine->dataStore.edit([](DataStore& store) { store.contexts.clear(); });
    EXPECT_FALSE(view->contextSheet()->open());
    sheet.setName("Late");
    sheet.addRule();
    EXPECT_TRUE(engine->dataStore->contexts.empty());

    // No context with the identifier: nothing shows.
    view->editContext("context:9");
    EXPECT_FALSE(view->contextSheet()->open());
    EXPECT_EQ(view->contextSheetModel(), nullptr);
}

}  // namespace
}  // namespace qivra::editor
