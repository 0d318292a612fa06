#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "coach/core/CoachPromptBudget.h"
#include "platform/files/AtomicFile.h"
#include "tests/coach-agent/CoachFixture.h"
#include "tests/engine/EngineSession.h"

namespace qivra {
namespace {

using testing::CoachParts;
using testing::TempFolder;

constexpr std::uint64_t mnemonic = HotkeyChoice::mnemonicModifiers;

Launcher hotkeyLauncher(EntityID id, std::int64_t keycode, std::uint64_t modifiers) {
    HotkeyTrigger hotkey;
    hotkey.keycode = keycode;
    hotkey.modifiers = modifiers;
    return {id, hotkey, std::nullopt};
}

class HotkeyChoiceTest : public ::testing::Test {
protected:
    std::vector<std::string> shown(const std::string& name, const DataStore& store) {
        std::vector<std::string> out;
        for (const auto& choice : setup.hotkeyCandidates(name, store))
            out.push_back(setup.displayString(choice));
        return out;
    }
    GuidedSetup setup{KeyCodeMap(std::make_shared<platform::SimulatedKeyboardLayout>())};
};

TEST_F(HotkeyChoiceTest, PrefersTheNamesFreeLettersThenTheAlphabet) {
    const auto s = setup.letterKeyCodes().at("S");
    EXPECT_EQ(
        shown("Safari", {}),
        (std::vector<std::string>{"Super+Alt+Shift+S", "Super+Alt+Shift+A", "Super+Alt+Shift+F"}));
    DataStore taken;
    taken.launchers = {hotkeyLauncher(EntityID(1), s, mnemonic)};
    EXPECT_EQ(
        shown("Safari", taken),
        (std::vector<std::string>{"Super+Alt+Shift+A", "Super+Alt+Shift+F", "Super+Alt+Shift+R"}));
    DataStore withCommand;
    withCommand.launchers = {hotkeyLauncher(EntityID(1), s, mnemonic | 0x100000)};
    EXPECT_EQ(shown("Safari", withCommand).front(), "Super+Alt+Shift+S");
    EXPECT_EQ(shown("42", {}), (std::vector<std::string>{"Super+Alt+Shift+A", "Super+Alt+Shift+B",
                                                         "Super+Alt+Shift+C"}));
    EXPECT_EQ(shown("Aaa", {}), (std::vector<std::string>{"Super+Alt+Shift+A", "Super+Alt+Shift+B",
                                                          "Super+Alt+Shift+C"}));
    DataStore almostFull;
    for (char c = 'A'; c <= 'X'; ++c)
        almostFull.launchers.push_back(hotkeyLauncher(EntityID(static_cast<std::uint32_t>(c)),
                                                      setup.letterKeyCodes().at(std::string(1, c)),
                                                      mnemonic));
    EXPECT_EQ(shown("Safari", almostFull),
              (std::vector<std::string>{"Super+Alt+Shift+Y", "Super+Alt+Shift+Z"}));
    const auto only = setup.hotkeyCandidates("Z", almostFull, 3);
    EXPECT_EQ(setup.otherChoiceLines(only.front(), {only.front()}),
              (std::vector<std::string>{"No equally simple alternatives were free."}));
}

TEST(AppNames, CleansTypedNamesAndNamesResolvedApplications) {
    EXPECT_EQ(cleanAppName("  Safari.app. "), "Safari");
    EXPECT_EQ(cleanAppName("?!Text.APP Edit.App,"), "Text Edit");
    EXPECT_EQ(cleanAppName("Große.app"), "Große");
    EXPECT_EQ(appDisplayName({"/x/org.example.Mail.desktop", "Mail"}, "mail"), "Mail");
    EXPECT_EQ(appDisplayName({"/x/Field Demo.desktop", ""}, "x"), "Field Demo");
    EXPECT_EQ(appDisplayName({"", ""}, "text edit"), "Text Edit");
}

// The create responder against a real engine over a temporary data folder.
class CreateLaunchShortcutTest : public testing::EngineSession {
protected:
    CreateLaunchShortcutTest()
        : parts(
              root / "coach",
              {{"org.example.Mail", root / "apps" / "org.example.Mail.desktop", "Mail", "mail", {}},
               {"org.example.Safari", root / "apps" / "safari.desktop", "Safari", "safari", {}}}) {}

    QivraCoachContextProvider provider(std::function<void(const DataStore&)> saver = {}) {
        QivraCoachContextProvider::Hooks hooks;
        hooks.engineProvider = [this] { return engine; };
        hooks.appPathResolver = applicationResolver(parts.catalog);
        hooks.storeSaver = std::move(saver);
        return QivraCoachContextProvider(std::move(hooks), parts.services());
    }
    nlohmann::json savedDocument() {
        return nlohmann::json::parse(
            platform::readWholeFile(root / "data" / "qivra-pro" / "store" / "DataStore.json")
                .value());
    }
    std::string mailPath() const { return (root / "apps" / "org.example.Mail.desktop").string(); }

    CoachParts parts;
};

TEST_F(CreateLaunchShortcutTest, WritesACommandAHotkeyAndAShortcutThatTheEngineKeeps) {
    DataStore store;
    store.nextActionID = 5;
    store.nextShortcutID = 7;
    store.nextLauncherID = 9;
    startEngine(store);
    auto coach = provider();
    const auto answer = coach.handleLocalActionRequest("Create a hotkey shortcut to run Mail");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->message,
              "I created a Qivra shortcut named \"Launch Mail\" with Super+Alt+Shift+M.\n"
              "The shortcut is available in the current Qivra session.");
    ASSERT_TRUE(answer->card);
    EXPECT_EQ(answer->card->style, tovira::CoachCard::Style::success);
    EXPECT_EQ(answer->card->subtitle, "Ready to open Mail with Super+Alt+Shift+M.");

    const auto document = savedDocument();
    const auto& action = document["actions"].back();
    EXPECT_EQ(action["id"]["rawValue"], 5);
    EXPECT_EQ(action["name"], "Launch Mail");
    EXPECT_EQ(action["pluginClass"], "ApplicationShortcut");
    EXPECT_EQ(action["data"]["actionType"], 1);
    EXPECT_EQ(action["data"]["applicationPath"], mailPath());
    const auto launcher = engine->dataStore->launcher(EntityID(9));
    ASSERT_TRUE(launcher);
    const auto& hotkey = std::get<HotkeyTrigger>(launcher->trigger);
    EXPECT_EQ(hotkey.keycode, 46);  // M
    EXPECT_EQ(hotkey.modifiers, 917504u);
    EXPECT_FLOAT_EQ(hotkey.sequenceTimeout, 0.5f);
    const auto shortcut = engine->dataStore->shortcut(EntityID(7));
    ASSERT_TRUE(shortcut);
    EXPECT_EQ(shortcut->name, "Launch Mail");
    EXPECT_EQ(shortcut->repeatCount, 1);
    EXPECT_EQ(document["nextActionID"], 6);
    EXPECT_EQ(document["nextShortcutID"], 8);
    EXPECT_EQ(document["nextLauncherID"], 10);
    EXPECT_EQ(document["shortcuts"].size(), 1u);

    const auto again = coach.handleLocalActionRequest("Create a hotkey shortcut to run Mail");
    EXPECT_EQ(again->message,
              "A Qivra shortcut for Mail already exists: \"Launch Mail\" with Super+Alt+Shift+M.");
    EXPECT_EQ(savedDocument()["shortcuts"].size(), 1u);
}

TEST_F(CreateLaunchShortcutTest, AFailedSaveLeavesTheDocumentAsItWasAndSaysSo) {
    startEngine({});
    const DataStore before = engine->dataStore.value();
    // The data folder cannot take the new file.
    std::filesystem::remove_all(root / "data" / "qivra-pro" / "store");
    platform::writeFileAtomically(root / "data" / "qivra-pro" / "store", "not a folder");
    auto coach = provider();
    const auto answer = coach.createLaunchShortcutAnswer("Mail");
    EXPECT_EQ(answer.message, "I couldn't save the shortcut for Mail, so nothing was created.");
    ASSERT_TRUE(answer.card);
    EXPECT_EQ(answer.card->style, tovira::CoachCard::Style::warning);
    EXPECT_FALSE(answer.card->subtitle.value_or("").empty());
    EXPECT_EQ(engine->dataStore.value(), before);
}

TEST_F(CreateLaunchShortcutTest, ExhaustedCountersWriteNothing) {
    DataStore store;
    store.nextLauncherID = 4294967295u;
    store.launchers = {hotkeyLauncher(EntityID(4294967295u), 1, 0)};
    startEngine(store);
    int saves = 0;
    auto coach = provider([&saves](const DataStore&) { ++saves; });
    const auto answer = coach.createLaunchShortcutAnswer("Mail");
    EXPECT_NE(answer.message.find("no identifier left"), std::string::npos) << answer.message;
    EXPECT_EQ(saves, 0);
}

TEST_F(CreateLaunchShortcutTest, SuggestsAndGuidesWithoutWriting) {
    DataStore store;
    store.launchers = {hotkeyLauncher(EntityID(1), 1, mnemonic)};  // S taken
    startEngine(store);
    int saves = 0;
    auto coach = provider([&saves](const DataStore&) { ++saves; });
    const auto suggestion =
        coach.handleLocalActionRequest("What hotkey would be best for opening Safari?");
    EXPECT_EQ(suggestion->message, "I recommend Super+Alt+Shift+A for opening Safari.");
    EXPECT_EQ(suggestion->card->sections[1].items,
              (std::vector<std::string>{"Super+Alt+Shift+F is also available.",
                                        "Super+Alt+Shift+R is also available."}));

    EditorDeepLinkCenter links(parts.notifications);
    engine->urlSchemeHandler().onOpenEditor = [&links](const std::string& url) {
        links.queue(EditorDeepLinkCommand::from(url));
    };
    const auto guide =
        coach.handleLocalActionRequest("Guide me through creating a shortcut for Safari in Qivra");
    EXPECT_EQ(guide->message,
              "I brought Qivra forward and asked it to prepare a draft shortcut. I recommend "
              "Super+Alt+Shift+A "
              "for Safari.");
    EXPECT_EQ(links.pendingCommand(), (EditorDeepLinkCommand{"Safari", "Super+Alt+Shift+A"}));
    EXPECT_EQ(
        coach.handleLocalActionRequest("What hotkey would be best for opening Nope?")->message,
        "I couldn't find an installed app named \"Nope\" on this computer, so I can't "
        "recommend a hotkey yet.");
    EXPECT_EQ(saves, 0);
}

TEST_F(CreateLaunchShortcutTest, TheEnginesEditorRouteQueuesTheLinkAndAnnouncesIt) {
    EditorDeepLinkCenter links(notifications);
    int announced = 0;
    const auto registration = notifications.observe(std::string(qvOpenEditorRequested),
                                                    [&](const auto&) { ++announced; });
    auto deps = dependencies(keyring, detector);
    deps.editorLinks = &links;
    const auto folder = root / "data" / "qivra-pro" / "store";
    std::filesystem::create_directories(folder);
    platform::writeFileAtomically(folder / "DataStore.json", DataStore{}.encodeDocument());
    engine = QVEngine::create(deps);
    loop.runUntilIdle();
    EXPECT_TRUE(engine->urlSchemeHandler().handle(editorGuideLink("Mail", "⌃⌥⇧M")));
    EXPECT_EQ(announced, 0);  // handed over on the main queue
    loop.runUntilIdle();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(links.takePendingCommand(), (EditorDeepLinkCommand{"Mail", "⌃⌥⇧M"}));
    EXPECT_FALSE(engine->urlSchemeHandler().handle("qivra://unknown?x=1"));
}

TEST(CreateWithoutEngine, GuidedSetupWithoutAnEngineGivesTheManualSteps) {
    TempFolder root;
    CoachParts parts(root.path(), {{"safari", root / "safari.desktop", "Safari", "safari", {}}});
    QivraCoachContextProvider::Hooks hooks;
    hooks.engineProvider = [] { return std::shared_ptr<QVEngine>(); };
    hooks.appPathResolver = applicationResolver(parts.catalog);
    hooks.storeLoader = [] { return DataStore{}; };
    QivraCoachContextProvider coach(std::move(hooks), parts.services());
    const auto guide = coach.guidedSetupAnswer("safari.app");
    EXPECT_EQ(guide.message,
              "I couldn't bring Qivra forward automatically, but these are the steps to follow in "
              "the editor. I recommend Super+Alt+Shift+S for Safari.");
    EXPECT_EQ(guide.card->subtitle, "Manual editor guidance.");
    EXPECT_EQ(guide.card->sections[1].items.size(), 8u);
    // Without a data folder the save fails and nothing is claimed.
    EXPECT_EQ(coach.createLaunchShortcutAnswer("Safari").card->style,
              tovira::CoachCard::Style::warning);
}

// Suggestions name a common application the user has, or none at all:
// never the first entry by name, which is often a helper nobody opens.
TEST(CoachSuggestions, NameAnInstalledApplicationOrNone) {
    TempFolder root;
    const auto entry = [&](std::string id, std::string name) {
        return platform::InstalledApplication{id, root / (id + ".desktop"), name, id, {}, {}};
    };
    const auto suggestions = [&](std::vector<platform::InstalledApplication> applications) {
        CoachParts parts(root.path(), std::move(applications));
        QivraCoachContextProvider::Hooks hooks;
        hooks.engineProvider = [] { return std::shared_ptr<QVEngine>(); };
        hooks.appPathResolver = applicationResolver(parts.catalog);
        hooks.storeLoader = [] { return DataStore{}; };
        hooks.exampleApplication = [&parts] { return exampleApplicationName(parts.catalog); };
        QivraCoachContextProvider coach(std::move(hooks), parts.services());
        return coach.handleLocalActionRequest("How do I create my first shortcut?")
            ->card->suggestions;
    };
    EXPECT_EQ(suggestions({entry("org.example.Zed", "Zed"), entry("firefox-esr", "Firefox ESR")}),
              (std::vector<std::string>{"What hotkey would be best for opening Firefox ESR?",
                                        "Guide me through creating a shortcut for Firefox ESR in "
                                        "Qivra",
                                        "What permissions does Qivra need?"}));
    EXPECT_EQ(suggestions({entry("b", "beta"), entry("gcr-prompter", "Access Prompt")}).front(),
              "How do I choose a good hotkey?");
    EXPECT_EQ(suggestions({}),
              (std::vector<std::string>{"How do I choose a good hotkey?",
                                        "How do I make a shortcut that opens an application?",
                                        "What permissions does Qivra need?"}));
}

// The product's own answers: the first-shortcut steps are the manual's,
// line by line, and no card names a key by a glyph or a macOS key name.
TEST_F(CreateLaunchShortcutTest, LocalAnswersQuoteTheManualAndSpeakLinux) {
    startEngine(DataStore{});
    auto coach = provider();
    const auto first = coach.handleLocalActionRequest("How do I create my first shortcut?");
    ASSERT_TRUE(first && first->card);
    EXPECT_EQ(first->card->title, "Set Up Your First Hotkey");
    std::string section = tovira::CoachPromptBudget::manualSection(
                              coach.manualText(), QivraCoachContextProvider::firstShortcutSection)
                              .value_or("");
    std::erase(section, '*');
    ASSERT_EQ(first->card->sections.size(), 1u);
    EXPECT_GE(first->card->sections[0].items.size(), 4u);
    for (const auto& line : first->card->sections[0].items)
        EXPECT_NE(section.find(line), std::string::npos) << line;

    const auto shown = [](const tovira::CoachLocalActionResult& answer) {
        std::string text = answer.message;
        if (const auto& card = answer.card) {
            text += card->title + card->subtitle.value_or("");
            for (const auto& part : card->sections)
                for (const auto& item : part.items)
                    text += "\n" + item;
            for (const auto& suggestion : card->suggestions)
                text += "\n" + suggestion;
        }
        return text;
    };
    for (const char* request :
         {"How do I create my first shortcut?", "What is Qivra?", "What is AI Canvas for?",
          "What hotkey would be best for opening Safari?", "help",
          "Guide me through creating a shortcut for Mail in Qivra"}) {
        const auto answer = coach.handleLocalActionRequest(request);
        ASSERT_TRUE(answer) << request;
        const std::string text = shown(*answer);
        for (const char* macOS : {"\u2318", "\u2303", "\u2325", "\u21E7", "keeps Command",
                                  "Option +", "Finder", "System Settings"})
            EXPECT_EQ(text.find(macOS), std::string::npos) << request << ": " << text;
    }
}

// The hotkey advice's mnemonic is the application's own letter.
TEST_F(CreateLaunchShortcutTest, TheMnemonicAdviceNamesTheApplicationAskedAbout) {
    startEngine(DataStore{});
    auto coach = provider();
    const auto answer =
        coach.handleLocalActionRequest("What hotkey would be best for opening Mail?");
    EXPECT_EQ(answer->card->sections[2].items.back(),
              "I prefer a mnemonic key, so M is easy to remember for Mail.");
}

}  // namespace
}  // namespace qivra
