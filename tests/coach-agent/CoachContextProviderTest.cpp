#include <gtest/gtest.h>

#include "coach/core/CoachBundledManual.h"
#include "platform/files/AtomicFile.h"
#include "tests/coach-agent/CoachFixture.h"
#include "tests/engine/EngineSession.h"

namespace qivra {
namespace {

using testing::CoachParts;
using testing::TempFolder;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (auto end = text.find('\n');; end = text.find('\n', start)) {
        out.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

class ContextProviderTest : public ::testing::Test {
protected:
    QivraCoachContextProvider provider(DataStore store) {
        QivraCoachContextProvider::Hooks hooks;
        hooks.engineProvider = [] { return std::shared_ptr<QVEngine>(); };
        hooks.appPathResolver = [](const std::string&) {
            return std::optional<ResolvedApplication>();
        };
        hooks.storeLoader = [store] { return store; };
        return QivraCoachContextProvider(std::move(hooks), parts.services());
    }

    TempFolder root;
    CoachParts parts{root.path()};
};

TEST_F(ContextProviderTest, SummarisesAnEmptyDocumentWithoutAnEngine) {
    EXPECT_EQ(
        lines(provider({}).configurationSummary()),
        (std::vector<std::string>{"Product: Qivra Pro", "Engine running: no", "Front app: unknown",
                                  "Shortcuts: 0 total, 0 active", "Actions: 0", "Launchers: 0",
                                  "Contexts: 0", "Menus: 0", "Palettes: 0", "Contexts: none",
                                  "Visible menus: none", "Example shortcuts: none",
                                  "Editor focus: Editor area unknown", "Pointer focus: none"}));
}

TEST_F(ContextProviderTest, SummarisesShortcutsContextsEditorAndPointer) {
    DataStore store;
    for (int i = 1; i <= 12; ++i) {
        Shortcut shortcut;
        shortcut.id = EntityID(i);
        shortcut.name = "S" + std::to_string(i);
        shortcut.isActive = i != 2 && i != 5;
        store.shortcuts.push_back(shortcut);
    }
    for (int i = 1; i <= 7; ++i)
        store.contexts.push_back(Context{});
    for (int i = 0; i < 7; ++i)
        store.contexts[i].name = "C" + std::to_string(i + 1);
    parts.observations.update({CoachRadarDestination::canvas, "Safari", "Create Launch Shortcut"});
    // The pointer left Save 1.5 s ago: still what the user points at.
    parts.pointerHelp.update(PointerHelpTarget{"button.save", "Save", "", {}, ""},
                             parts.clock.now());
    parts.pointerHelp.clear("button.save", parts.clock.now());
    parts.clock.advanceBy(std::chrono::milliseconds(1500));
    auto p = provider(store);
    const auto summary = lines(p.configurationSummary());
    EXPECT_EQ(summary[3], "Shortcuts: 12 total, 10 active");
    EXPECT_EQ(summary[6], "Contexts: 7");
    EXPECT_EQ(summary[9], "Contexts: C1, C2, C3, C4, C5");
    EXPECT_EQ(summary[11], "Example shortcuts: S1, S3, S4, S6, S7, S8, S9, S10");
    EXPECT_EQ(summary[12],
              "Editor focus: area AI Canvas · context Safari · Create Launch Shortcut");
    EXPECT_EQ(summary[13], "Pointer focus: Save (recent)");
    parts.clock.advanceBy(std::chrono::milliseconds(501));
    EXPECT_EQ(lines(p.configurationSummary())[13], "Pointer focus: none");
    EXPECT_EQ(
        QivraCoachContextProvider::areaDescription({CoachRadarDestination::log, "", std::nullopt}),
        "area Activity Log");
}

TEST_F(ContextProviderTest, SummaryHidesSecretsPastedIntoNames) {
    DataStore store;
    Shortcut shortcut;
    shortcut.name = "Deploy password=abcdefghijklmnopqrstuvwxyz0123456789";
    store.shortcuts.push_back(shortcut);
    const auto summary = provider(store).configurationSummary();
    EXPECT_EQ(summary.find("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos) << summary;
}

TEST_F(ContextProviderTest, DescribesTheFirstShortcutWhoseNameContainsTheText) {
    DataStore store;
    store.actions.push_back({EntityID(1), "Open Mail", "ApplicationShortcut", {}, std::nullopt});
    HotkeyTrigger hotkey;
    hotkey.keycode = 40;  // K
    hotkey.modifiers = 0x120000;
    DateTrigger date;
    date.time = "09:00";
    store.launchers = {{EntityID(1), hotkey, std::nullopt}, {EntityID(2), date, std::nullopt}};
    Shortcut launchMail;
    launchMail.id = EntityID(1);
    launchMail.name = "Launch Mail";
    launchMail.actions = {{EntityID(1), true, std::nullopt, std::nullopt},
                          {EntityID(99), true, std::nullopt, std::nullopt}};
    launchMail.launchers = {{EntityID(1), true}, {EntityID(2), false}, {EntityID(3), true}};
    Shortcut mail;
    mail.id = EntityID(2);
    mail.name = "Mail";
    store.shortcuts = {launchMail, mail};
    EXPECT_EQ(provider(store).shortcutInfo("mail"),
              "Shortcut: Launch Mail\nActive: yes\nActions: Open Mail\n"
              "Launchers: hotkey Ctrl+Shift+K, date 0 at 09:00\nContexts: none\nRepeat count: 1\n"
              "Repeat pause: 0.0");
    EXPECT_EQ(provider(store).shortcutInfo("notes"), std::nullopt);
}

TEST_F(ContextProviderTest, DescribesEveryKindOfTrigger) {
    const auto p = provider({});
    EXPECT_EQ(p.triggerDescription(AppTrigger{AppEventType::activate, "/a.desktop"}),
              "app 2 /a.desktop");
    EXPECT_EQ(p.triggerDescription(SystemEventType::wake), "system 2");
    EXPECT_EQ(p.triggerDescription(ContextTriggerMode::any), "context trigger 1");
    USBTrigger usb;
    usb.vendorID = 1452;
    usb.productID = 34;
    EXPECT_EQ(p.triggerDescription(usb), "usb 1452:34");
    EXPECT_EQ(p.triggerDescription(CalendarTriggerType::event), "calendar change");
    EXPECT_EQ(p.triggerDescription(NetworkTriggerType::lost), "network change");
}

TEST_F(ContextProviderTest, ManualCacheIsTrustedOnlyWhenLongEnoughAndCurrent) {
    const auto cacheFile = root / "Halvane" / "Tovira" / ManualCache::cacheFileName;
    const std::string marker(tovira::CoachBundledManual::completenessMarker);
    const auto manualOf = [&marker](std::size_t characters) {
        return marker + std::string(characters - marker.size(), 'x');
    };
    const auto withoutBuiltIn = [this] {
        QivraCoachContextProvider::Hooks hooks;
        hooks.engineProvider = [] { return std::shared_ptr<QVEngine>(); };
        hooks.appPathResolver = [](const std::string&) {
            return std::optional<ResolvedApplication>();
        };
        hooks.storeLoader = [] { return DataStore{}; };
        return QivraCoachContextProvider(std::move(hooks), parts.services(false));
    };
    const std::string fallback =
        "Qivra Pro manual unavailable. Answer using live configuration and be explicit about "
        "uncertainty.";

    std::filesystem::create_directories(cacheFile.parent_path());
    parts.defaults.setValue(ManualCache::versionKey, "2026-06-setup-guides");
    platform::writeFileAtomically(cacheFile, manualOf(200));
    EXPECT_EQ(withoutBuiltIn().manualText(), fallback);
    EXPECT_FALSE(std::filesystem::exists(cacheFile));

    platform::writeFileAtomically(cacheFile, manualOf(201));
    EXPECT_EQ(withoutBuiltIn().manualText(), manualOf(201));
    EXPECT_TRUE(std::filesystem::exists(cacheFile));

    parts.defaults.setValue(ManualCache::versionKey, "older");
    EXPECT_EQ(withoutBuiltIn().manualText(), fallback);
    EXPECT_FALSE(std::filesystem::exists(cacheFile));
}

TEST_F(ContextProviderTest, BuiltInManualIsCachedAndReferenceManualsAppended) {
    auto p = provider({});
    const auto builtIn = tovira::CoachBundledManual::text({});
    ASSERT_TRUE(builtIn);
    EXPECT_EQ(p.manualText(), *builtIn);
    const auto cacheFile = root / "Halvane" / "Tovira" / ManualCache::cacheFileName;
    EXPECT_EQ(platform::readWholeFile(cacheFile), *builtIn);
    EXPECT_EQ(parts.defaults.stringValue(ManualCache::versionKey), "2026-06-setup-guides");
    std::filesystem::remove(cacheFile);
    EXPECT_EQ(p.manualText(), *builtIn);  // kept: the cache is not written again
    EXPECT_FALSE(std::filesystem::exists(cacheFile));

    platform::writeFileAtomically(root / "alpha.md", "\n\nAlpha text");
    platform::writeFileAtomically(root / "beta.txt", "Beta text");
    parts.manuals.addManual(root / "alpha.md", "Alpha");
    parts.manuals.addManual(root / "beta.txt", "Beta", "Beta Help");
    EXPECT_EQ(p.manualText(), *builtIn +
                                  "\n\n--- REFERENCE MANUAL: Alpha (alpha.md) ---\n\n\n\nAlpha text"
                                  "\n\n--- END REFERENCE: Alpha ---"
                                  "\n\n--- REFERENCE MANUAL: Beta (Beta Help) ---\n\nBeta text"
                                  "\n\n--- END REFERENCE: Beta ---");

    // A stored manual that is no longer UTF-8 is left out whole, header and all.
    const auto& packages = parts.manuals.packages();
    platform::writeFileAtomically(parts.manuals.libraryDirectory() / packages.at(0).storedFileName,
                                  "Alpha \xC0 text");
    EXPECT_EQ(p.manualText(), *builtIn +
                                  "\n\n--- REFERENCE MANUAL: Beta (Beta Help) ---\n\nBeta text"
                                  "\n\n--- END REFERENCE: Beta ---");
}

class RecentActivityTest : public testing::EngineSession {};

TEST_F(RecentActivityTest, ListsTheNewestEntriesNewestFirst) {
    CoachParts parts(root / "coach");
    QivraCoachContextProvider::Hooks hooks;
    hooks.engineProvider = [this] { return engine; };
    hooks.appPathResolver = [](const std::string&) { return std::optional<ResolvedApplication>(); };
    QivraCoachContextProvider provider(hooks, parts.services());
    EXPECT_EQ(provider.recentActivity(3), "No recent live Qivra activity is available.");

    startEngine({});
    engine->stop();
    loop.runUntilIdle();
    engine->executionLog().set({});
    for (int i = 1; i <= 5; ++i) {
        engine->appendLog("Run " + std::to_string(i), "message " + std::to_string(i), i == 4,
                          false);
        loop.runUntilIdle();
        loop.advanceBy(std::chrono::minutes(1));
    }
    const auto text = provider.recentActivity(3);
    const auto got = lines(text);
    ASSERT_EQ(got.size(), 3u) << text;
    EXPECT_TRUE(got[0].ends_with("] OK Run 5: message 5")) << text;
    EXPECT_TRUE(got[1].ends_with("] ERROR Run 4: message 4")) << text;
    EXPECT_TRUE(got[2].ends_with("] OK Run 3: message 3")) << text;
    const auto time = platform::LocalCalendar::format(
        platform::DateStyle::none, platform::DateStyle::shortStyle,
        engine->executionLog().value().front().date, {"en_US", "UTC"});
    EXPECT_EQ(got[0], "[" + time + "] OK Run 5: message 5");
    EXPECT_TRUE(time.ends_with("AM") || time.ends_with("PM")) << time;
    EXPECT_EQ(provider.recentActivity(0), "");
}

}  // namespace
}  // namespace qivra
