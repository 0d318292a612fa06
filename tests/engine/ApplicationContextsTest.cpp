#include <gtest/gtest.h>

#include "engine/QVEngine.h"
#include "models/commands/TypingTargetContext.h"
#include "models/keys/ModifierFlags.h"
#include "tests/engine/EngineSession.h"

namespace qivra {
namespace {

using platform::ActivationPolicy;
using platform::KeyEvent;

const std::string mailPath = "/usr/share/applications/org.example.Mail.desktop";
const std::string ownPath = "/usr/share/applications/qivra-pro.desktop";
constexpr std::int32_t mailPid = 20;
constexpr std::int64_t F5 = 96, eight = 28;
using ModifierFlag::command;

Context context(std::uint32_t id, ContextType type, std::optional<std::string> path = {}) {
    Context made;
    made.id = EntityID(id);
    made.name = "Context " + std::to_string(id);
    made.contextType = type;
    made.applicationPath = std::move(path);
    return made;
}

// A shortcut named `name` run by launcher `launcher`, limited to `contexts`.
void addShortcut(DataStore& store, std::uint32_t id, std::string name, std::uint32_t launcher,
                 std::vector<std::uint32_t> contexts = {}) {
    Shortcut shortcut;
    shortcut.id = EntityID(id);
    shortcut.name = std::move(name);
    shortcut.launchers = {{EntityID(launcher)}};
    for (auto context : contexts)
        shortcut.contexts.push_back({EntityID(context)});
    store.shortcuts.push_back(shortcut);
}

class ApplicationContextsTest : public testing::EngineSession {
protected:
    ApplicationContextsTest() {
        // The product as installed, so its own launchers can name it.
        workspace.launch({"qivra-pro", "Qivra Pro", ownPath, eventTap.ownProcessId(),
                          ActivationPolicy::Regular, false});
    }

    void launchMail() {
        workspace.launch(
            {"org.example.Mail", "Mail", mailPath, mailPid, ActivationPolicy::Regular, false});
    }
    // The shortcuts that fired, in order, since the last call.
    std::vector<std::string> fired() {
        std::vector<std::string> names;
        const auto log = entries(*engine);
        for (std::size_t i = seen_; i < log.size(); ++i)
            if (log[i].ends_with(": Triggered"))
                names.push_back(log[i].substr(0, log[i].find(':')));
        seen_ = log.size();
        return names;
    }
    std::set<EntityID> active() const { return engine->currentActiveContextIDs(); }

private:
    std::size_t seen_ = 0;
};

TEST_F(ApplicationContextsTest, BringingTheProductForwardKeepsTypingOnTheApplicationBefore) {
    DataStore store;
    store.launchers = {{EntityID(1), AppTrigger{AppEventType::deactivate, mailPath}},
                       {EntityID(2), AppTrigger{AppEventType::activate, ownPath}},
                       {EntityID(3), AppTrigger{AppEventType::activate, mailPath}}};
    addShortcut(store, 1, "Mail left", 1);
    addShortcut(store, 2, "Product came", 2);
    addShortcut(store, 3, "Mail came", 3);
    launchMail();
    startEngine(store);
    fired();

    workspace.bringToFront(mailPid);
    loop.runUntilIdle();
    EXPECT_EQ(fired(), std::vector<std::string>{"Mail came"});
    workspace.bringToFront(eventTap.ownProcessId());
    loop.runUntilIdle();
    EXPECT_EQ(engine->typingTarget().lastUserAppBundleID(), "org.example.Mail");
    EXPECT_EQ(fired(), (std::vector<std::string>{"Product came", "Mail left"}));
    EXPECT_EQ(*engine->recentAppBundleIDs, std::vector<std::string>{"org.example.Mail"});
    EXPECT_EQ((*engine->frontApp)->bundleIdentifier, "qivra-pro");
}

TEST_F(ApplicationContextsTest, RecentApplicationsKeepTheNewestFifteenWithoutDuplicates) {
    startEngine({});
    for (int i = 0; i < 20; ++i) {
        workspace.launch({"app." + std::to_string(i), "App", std::nullopt, 100 + i,
                          ActivationPolicy::Regular, false});
        workspace.bringToFront(100 + i);
        workspace.bringToFront(eventTap.ownProcessId());
    }
    workspace.bringToFront(105);  // already listed: moves to the front
    loop.runUntilIdle();
    std::vector<std::string> expected{"app.5"};
    for (int i = 19; i >= 6; --i)
        expected.push_back("app." + std::to_string(i));
    EXPECT_EQ(*engine->recentAppBundleIDs, expected);
}

TEST_F(ApplicationContextsTest, ApplicationLaunchersMatchTheSameApplicationInStoredOrder) {
    DataStore store;
    // Written differently, yet the same desktop entry.
    store.launchers = {
        {EntityID(1), AppTrigger{AppEventType::launch, "/elsewhere/org.example.Mail.desktop/"}},
        {EntityID(2), AppTrigger{AppEventType::launch, "org.example.Mail.desktop"}},
        {EntityID(3), AppTrigger{AppEventType::terminate, mailPath}},
        {EntityID(4), AppTrigger{AppEventType::launch, "Editor"}}};
    addShortcut(store, 1, "Second", 2);
    addShortcut(store, 2, "First", 1);
    addShortcut(store, 3, "Ended", 3);
    addShortcut(store, 4, "Pathless", 4);
    startEngine(store);
    fired();

    launchMail();
    // An application without a bundle path never matches.
    workspace.launch(
        {"org.example.Editor", "Editor", std::nullopt, 11, ActivationPolicy::Regular, false});
    loop.runUntilIdle();
    // Launchers in stored order, each firing its shortcuts in store order.
    EXPECT_EQ(fired(), (std::vector<std::string>{"First", "Second"}));
    workspace.quit(mailPid);
    loop.runUntilIdle();
    EXPECT_EQ(fired(), std::vector<std::string>{"Ended"});
}

TEST_F(ApplicationContextsTest, ContextsFollowTheFrontApplication) {
    DataStore store;
    store.contexts = {context(1, ContextType::anyAppActivated),
                      context(2, ContextType::appActivated, mailPath),
                      context(3, ContextType::appActivated),
                      context(4, ContextType::appDeactivated, mailPath),
                      context(5, ContextType::appDeactivated),
                      context(6, ContextType::appRunning, mailPath),
                      context(7, ContextType::appNotRunning, mailPath),
                      context(8, ContextType::appRunning),
                      context(9, ContextType::appNotRunning, ""),
                      context(10, ContextType::appActivated, "")};
    // The editor in front has no bundle path: as if nothing were in front yet.
    startEngine(store);
    EXPECT_EQ(active(), (std::set<EntityID>{1, 4, 5, 7}));

    launchMail();
    workspace.bringToFront(mailPid);
    loop.runUntilIdle();
    EXPECT_EQ(active(), (std::set<EntityID>{1, 2, 3, 6, 10}));

    // With the product in front, Mail still counts as the front application.
    workspace.bringToFront(eventTap.ownProcessId());
    loop.runUntilIdle();
    EXPECT_EQ(active(), (std::set<EntityID>{1, 2, 3, 6, 10}));

    // A quit alone changes nothing; the next activation does. The editor
    // has no bundle: in front all the same, so Mail's contexts end.
    workspace.quit(mailPid);
    EXPECT_EQ(active(), (std::set<EntityID>{1, 2, 3, 6, 10}));
    workspace.bringToFront(editorPid);
    loop.runUntilIdle();
    EXPECT_EQ(active(), (std::set<EntityID>{1, 4, 5, 7}));
}

// A window that names no process (pid 0, no identifier, no bundle) is the
// front application all the same: Mail's context ends, and typing from the
// product's own window has no application to go back to.
TEST_F(ApplicationContextsTest, AnApplicationWithoutIdentityReplacesTheOneBefore) {
    constexpr std::int32_t unknownPid = 30;
    DataStore store;
    store.contexts = {context(1, ContextType::appActivated, mailPath)};
    launchMail();
    workspace.launch(
        {std::nullopt, std::nullopt, std::nullopt, unknownPid, ActivationPolicy::Regular, false});
    startEngine(store);
    workspace.bringToFront(mailPid);
    loop.runUntilIdle();
    ASSERT_EQ(active(), (std::set<EntityID>{1}));
    ASSERT_EQ(engine->typingTarget().lastUserAppBundleID(), "org.example.Mail");

    workspace.bringToFront(unknownPid);
    loop.runUntilIdle();
    EXPECT_EQ(active(), (std::set<EntityID>{}));
    EXPECT_EQ(engine->typingTarget().lastUserAppBundleID(), std::nullopt);
    workspace.bringToFront(eventTap.ownProcessId());
    loop.runUntilIdle();
    EXPECT_EQ(engine->typingTarget().lastUserAppBundleID(), std::nullopt);
    EXPECT_EQ(active(), (std::set<EntityID>{})) << "the product in front judges the unknown one";
    EXPECT_EQ(*engine->recentAppBundleIDs, std::vector<std::string>{"org.example.Mail"});
}

TEST_F(ApplicationContextsTest, OnlyANewlyActiveContextFiresTheContextLaunchers) {
    DataStore store;
    store.contexts = {context(1, ContextType::appActivated, mailPath)};
    store.launchers = {{EntityID(1), ContextTriggerMode::any},
                       {EntityID(2), SystemEventType::wake},
                       {EntityID(3), ContextTriggerMode::specific}};
    addShortcut(store, 1, "Any", 1);
    addShortcut(store, 2, "Specific", 3, {1});
    addShortcut(store, 3, "Other", 3, {9});
    std::vector<std::set<EntityID>> menuUpdates;
    launchMail();
    startEngine(store);
    engine->onMenuContextsChanged = [&](const std::set<EntityID>& ids) {
        menuUpdates.push_back(ids);
    };
    fired();

    workspace.bringToFront(mailPid);
    loop.runUntilIdle();
    EXPECT_EQ(fired(), (std::vector<std::string>{"Any", "Specific"}));
    workspace.bringToFront(mailPid);
    loop.runUntilIdle();
    EXPECT_TRUE(fired().empty());
    EXPECT_EQ(menuUpdates, (std::vector<std::set<EntityID>>{{1}, {1}}));
}

TEST_F(ApplicationContextsTest, BootLaunchersFireAfterTheFirstRefresh) {
    DataStore store;
    store.contexts = {context(1, ContextType::appDeactivated, mailPath)};
    store.launchers = {{EntityID(1), SystemEventType::boot}};
    addShortcut(store, 1, "Needs context", 1, {1});
    startEngine(store);
    EXPECT_EQ(fired(), std::vector<std::string>{"Needs context"});
}

TEST_F(ApplicationContextsTest, ContextRulesAndLimitedHotkeysFollowTheFrontApplication) {
    DataStore store;
    Context inMail = context(1, ContextType::appActivated, mailPath);
    inMail.rules = {
        {true, ContextRuleType::excludeKeyCombo,
         AnyCodableMap{{"ruleexcludekeycode", AnyCodable(std::int64_t(command | eight))}}}};
    store.contexts = {inMail};
    store.launchers = {{EntityID(1), HotkeyTrigger{.keycode = F5, .modifiers = 0}},
                       {EntityID(2), HotkeyTrigger{.keycode = eight, .modifiers = command}}};
    addShortcut(store, 1, "Mail only", 1, {1});
    addShortcut(store, 2, "Command-8", 2);
    launchMail();
    startEngine(store);
    fired();
    const auto press = [&](std::int64_t key, std::uint64_t flags) {
        const bool swallowed =
            eventTap.inject({KeyEvent::Type::keyDown, key, flags, 77, false}).swallowed;
        eventTap.inject({KeyEvent::Type::keyUp, key, flags, 77, false});
        loop.runUntilIdle();
        return swallowed;
    };

    EXPECT_FALSE(press(F5, 0)) << "with the editor in front the key goes through";
    EXPECT_TRUE(press(eight, command));
    EXPECT_EQ(fired(), std::vector<std::string>{"Command-8"});

    workspace.bringToFront(mailPid);
    loop.runUntilIdle();
    EXPECT_TRUE(press(F5, 0));
    EXPECT_FALSE(press(eight, command)) << "Mail's context lets Command-8 through";
    EXPECT_EQ(fired(), std::vector<std::string>{"Mail only"});
}

TEST_F(ApplicationContextsTest, PalettesFollowStartTheFrontApplicationLaunchersAndStop) {
    const auto make = [](std::uint32_t id, std::string name) {
        Palette palette;
        palette.id = EntityID(id);
        palette.name = std::move(name);
        palette.items = {
            {PaletteItemType::shortcut, true, {PaletteItemParams::Case::shortcutRef, 1}}};
        return palette;
    };
    DataStore store;
    store.contexts = {context(1, ContextType::appActivated, mailPath)};
    store.launchers = {{EntityID(5), SystemEventType::wake}};
    Palette inMail = make(2, "In Mail");
    inMail.contexts = {{EntityID(1)}};
    Palette toggled = make(3, "Toggled");
    toggled.showOnActivate = false;
    toggled.launchers = {{EntityID(5)}};
    store.palettes = {make(1, "Always"), inMail, toggled};
    const auto visible = [&](const std::string& name) {
        const auto* panel = panels.panelTitled(name);
        return panel && panel->visible;
    };
    launchMail();
    startEngine(store);
    EXPECT_TRUE(visible("Always")) << "shown at start: no contexts to wait for";
    EXPECT_FALSE(visible("In Mail"));

    workspace.bringToFront(mailPid);
    loop.runUntilIdle();
    EXPECT_TRUE(visible("In Mail"));
    engine->fireShortcutsForLauncher(EntityID(5));
    loop.runUntilIdle();
    EXPECT_TRUE(visible("Toggled"));
    engine->fireShortcutsForLauncher(EntityID(5));
    loop.runUntilIdle();
    EXPECT_FALSE(visible("Toggled"));
    workspace.bringToFront(eventTap.ownProcessId());  // the product: Mail still counts
    loop.runUntilIdle();
    EXPECT_TRUE(visible("In Mail"));
    workspace.bringToFront(editorPid);  // another application, even without a bundle
    loop.runUntilIdle();
    EXPECT_FALSE(visible("In Mail"));

    engine->stop();
    loop.runUntilIdle();
    EXPECT_TRUE(panels.panels().empty());
}

}  // namespace
}  // namespace qivra
