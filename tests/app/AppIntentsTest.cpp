#include "app/AppIntents.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/ProductBus.h"
#include "app/Verbs.h"
#include "engine/LegacyAppDetector.h"
#include "platform/sim/SimSessionBus.h"
#include "platform/system/DisplaySession.h"
#include "tests/engine/EngineRunFixture.h"

namespace qivra::app {
namespace {

using namespace std::chrono_literals;

// The intents against a started engine whose store holds "daily report"
// (1), "Check Mail" (12) and "beta" (3), each running the scripted plugin.
class AppIntentsTest : public testing::EngineRunTest {
protected:
    AppIntentsTest() {
        DataStore store;
        store.actions = {scriptedCommand(10, "Step", "")};
        store.shortcuts = {shortcutOf(1, "daily report", {10}), shortcutOf(12, "Check Mail", {10}),
                           shortcutOf(3, "beta", {10})};
        useStore(store);
    }

    // Runs that reached the plugin, once the manual-run delay has passed.
    int runs() {
        loop.advanceBy(1s);
        loop.runUntilIdle();
        return scripted->calls;
    }
    std::vector<std::string> ranNames() {
        std::vector<std::string> names;
        for (const auto& entry : entries())
            if (entry.message == "Triggered manually") names.push_back(entry.shortcutName);
        return names;
    }

    std::vector<std::string> links;
    int editorShown = 0;
    int activations = 0;
    std::weak_ptr<QVEngine> weak = engine;
    AppIntents intents{
        [this] { return weak.lock(); },
        {[this] { ++activations; }, [this](const std::string& link) { links.push_back(link); },
         [this] { ++editorShown; }}};
};

TEST_F(AppIntentsTest, StatusStartAndStopAnswerTheirDialogs) {
    EXPECT_EQ(intents.engineStatus().text, "Qivra engine is running.");
    EXPECT_EQ(intents.engineStatus().value, true);
    EXPECT_EQ(intents.startEngine().text, "Qivra engine started.");
    EXPECT_TRUE(*engine->isRunning);
    EXPECT_EQ(intents.stopEngine().text, "Qivra engine stopped.");
    EXPECT_EQ(intents.stopEngine().text, "Qivra engine stopped.");
    EXPECT_EQ(intents.engineStatus().text, "Qivra engine is stopped.");
    EXPECT_EQ(intents.engineStatus().value, false);

    // `qivra-pro --status` in a Wayland session names what the engine cannot reach.
    AppIntents wayland{[this] { return weak.lock(); }, {}, platform::waylandLimitText};
    engine->start();
    EXPECT_EQ(wayland.engineStatus().text,
              "Qivra engine is running. Wayland session: hotkeys and typing reach only X11 "
              "(XWayland) windows.");
    EXPECT_EQ(wayland.engineStatus().value, true);
}

TEST_F(AppIntentsTest, RunResolvesEntityThenIdentifierThenName) {
    using Target = AppIntents::RunTarget;
    struct Case {
        Target target;
        bool ok;
        std::string text;
        std::vector<std::string> ran;
    };
    const std::vector<Case> cases = {
        {{std::nullopt, "  Daily Report ", std::nullopt},
         true,
         "Ran shortcut \"Daily Report\".",
         {"daily report"}},
        {{std::nullopt, "   ", std::nullopt}, false, "No shortcut named \"   \" was found.", {}},
        {{std::nullopt, "mail", std::nullopt}, false, "No shortcut named \"mail\" was found.", {}},
        {{}, false, "Choose a shortcut, or provide a shortcut name or ID.", {}},
        {{std::nullopt, "beta", 12}, true, "Ran shortcut \"Check Mail\".", {"Check Mail"}},
        {{std::nullopt, "beta", -1}, true, "Ran shortcut \"beta\".", {"beta"}},
        {{std::nullopt, std::nullopt, 99}, false, "No shortcut with ID 99 was found.", {}},
        {{std::nullopt, std::nullopt, 4294967296LL},
         false,
         "No shortcut named \"4294967296\" was found.",
         {}},
        {{ShortcutEntity{"+3", "beta"}, "daily report", 12},
         true,
         "Ran shortcut \"beta\".",
         {"beta"}},
        {{ShortcutEntity{"abc", "x"}, std::nullopt, 12},
         true,
         "Ran shortcut \"Check Mail\".",
         {"Check Mail"}},
    };
    for (const auto& c : cases) {
        const std::size_t before = ranNames().size();
        const auto outcome = intents.runShortcut(c.target);
        EXPECT_EQ(outcome.ok, c.ok) << c.text;
        EXPECT_EQ(outcome.text, c.text);
        runs();
        const auto names = ranNames();
        EXPECT_EQ(std::vector<std::string>(names.begin() + before, names.end()), c.ran) << c.text;
    }
}

TEST_F(AppIntentsTest, AMissingShortcutStillStartsAStoppedEngine) {
    engine->stop();
    EXPECT_EQ(intents.runShortcut({std::nullopt, std::nullopt, 99}).text,
              "No shortcut with ID 99 was found.");
    EXPECT_TRUE(*engine->isRunning);
}

TEST_F(AppIntentsTest, OpenEditorBuildsTheGuideLinkOnlyForAUsableRequest) {
    EXPECT_EQ(intents.openEditor("Create-Launch-Shortcut", "Fire fox", "").text,
              "Opened Qivra editor.");
    intents.openEditor("create-launch-shortcut", "   ", "⌘K");
    intents.openEditor("create-launch-shortcut", "A&B", "Ctrl+K");
    intents.openEditor(std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(links, (std::vector<std::string>{
                         "qivra://editor?guide=Create-Launch-Shortcut&app=Fire%20fox",
                         "qivra://editor?guide=create-launch-shortcut&app=A%26B&hotkey=Ctrl%2BK"}));
    EXPECT_EQ(editorShown, 4);
    EXPECT_EQ(activations, 4);
}

TEST_F(AppIntentsTest, EntitiesAndSuggestions) {
    const auto found = intents.entities({"3", "abc", "", "+3", "007", "4294967296"});
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (std::vector<ShortcutEntity>{{"3", "beta"}, {"3", "beta"}}));
    const auto all = intents.suggestedEntities();
    ASSERT_TRUE(all);
    EXPECT_EQ(*all, (std::vector<ShortcutEntity>{
                        {"3", "beta"}, {"12", "Check Mail"}, {"1", "daily report"}}));
}

TEST_F(AppIntentsTest, WithoutAnEngineEveryIntentSaysSo) {
    AppIntents orphan([] { return std::shared_ptr<QVEngine>(); }, {});
    for (const auto& outcome : {orphan.engineStatus(), orphan.startEngine(), orphan.stopEngine(),
                                orphan.runShortcut({std::nullopt, std::nullopt, 1}),
                                orphan.openEditor(std::nullopt, std::nullopt, std::nullopt)}) {
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.text, AppIntents::engineUnavailable);
    }
    EXPECT_FALSE(orphan.suggestedEntities());
}

// The same intents over the session bus, as `qivra-pro --run` reaches them.
class ProductBusTest : public AppIntentsTest {
protected:
    ProductBusTest() { EXPECT_TRUE(server.requestName(LegacyAppDetector::busName)); }
    platform::BusReply call(const std::string& method, const std::string& signature,
                            const nlohmann::json& arguments,
                            const char* interface = ProductBus::intentsInterface) {
        std::optional<platform::BusReply> answer;
        client.call(LegacyAppDetector::busName, LegacyAppDetector::busPath, interface, method,
                    signature, arguments, [&](platform::BusReply reply) { answer = reply; });
        loop.runUntilIdle();
        EXPECT_TRUE(answer) << method;
        return answer.value_or(platform::BusReply{});
    }

    platform::SimBusDaemon daemon;
    platform::SimSessionBus server{daemon}, client{daemon};
    std::vector<std::optional<std::string>> tokensChecked;
    ProductBus bus{server,
                   intents,
                   {[this](const std::string& link) { links.push_back("link " + link); },
                    [this](std::optional<std::string> token, std::function<void(bool)> done) {
                        tokensChecked.push_back(token);
                        loop.post([done, token] { done(token == "T0KEN"); });
                    }}};
};

TEST_F(ProductBusTest, RunningAShortcutNeedsTheRunToken) {
    const struct {
        nlohmann::json arguments;
        bool ok;
        std::string text;
    } cases[] = {
        {{{"shortcutName", "  Daily Report "}}, false, ProductBus::tokenMissing},
        {{{"shortcutName", "daily report"}, {"token", "wrong"}}, false, ProductBus::tokenMissing},
        {{{"shortcutName", "  Daily Report "}, {"token", "T0KEN"}, {"colour", "red"}},
         true,
         "Ran shortcut \"Daily Report\"."},
        {{{"shortcutID", 4294967296LL}, {"token", "T0KEN"}},
         false,
         "No shortcut named \"4294967296\" was found."},
        {{{"shortcut", "12"}, {"token", "T0KEN"}}, true, "Ran shortcut \"Check Mail\"."},
    };
    for (const auto& c : cases) {
        const auto reply = call("RunShortcut", "a{sv}", c.arguments);
        EXPECT_EQ(reply.ok, c.ok) << c.arguments.dump();
        EXPECT_EQ(reply.text, c.text);
        if (!c.ok) {
            EXPECT_EQ(reply.errorName, ProductBus::intentError);
        }
    }
    runs();
    EXPECT_EQ(ranNames(), (std::vector<std::string>{"daily report", "Check Mail"}));
    EXPECT_EQ(tokensChecked.size(), 4u) << "an absent token is refused without a keyring read";
}

// Any process of the user reaches the bus: stopping the engine would switch
// off every launcher, so it needs the run token as running a shortcut does.
TEST_F(ProductBusTest, StartingAndStoppingTheEngineNeedTheRunToken) {
    for (const nlohmann::json& refused :
         {nlohmann::json::object(), nlohmann::json{{"token", "wrong"}},
          nlohmann::json{{"token", ""}}}) {
        const auto stop = call("StopEngine", "a{sv}", refused);
        EXPECT_FALSE(stop.ok) << refused.dump();
        EXPECT_EQ(stop.errorName, ProductBus::intentError);
        EXPECT_EQ(stop.text, ProductBus::tokenMissing);
        EXPECT_TRUE(*engine->isRunning) << refused.dump();
    }
    EXPECT_TRUE(call("StopEngine", "a{sv}", {{"token", "T0KEN"}}).ok);
    EXPECT_FALSE(*engine->isRunning);
    EXPECT_EQ(call("StartEngine", "a{sv}", {{"token", "wrong"}}).text, ProductBus::tokenMissing);
    EXPECT_FALSE(*engine->isRunning);
    EXPECT_TRUE(call("StartEngine", "a{sv}", {{"token", "T0KEN"}}).ok);
    EXPECT_TRUE(*engine->isRunning);
    EXPECT_EQ(call("StopEngine", "", nullptr).errorName, platform::busInvalidArgs);
    EXPECT_EQ(call("StopEngine", "a{sv}", {{"token", 7}}).errorName, platform::busInvalidArgs);
    EXPECT_TRUE(*engine->isRunning);
}

TEST_F(ProductBusTest, WrongArgumentTypesAreInvalidArgs) {
    EXPECT_EQ(call("RunShortcut", "a{sv}", {{"shortcutName", 5}, {"token", "T0KEN"}}).errorName,
              platform::busInvalidArgs);
    EXPECT_EQ(call("OpenEditor", "a{sv}", {{"guide", true}}).errorName, platform::busInvalidArgs);
    EXPECT_EQ(call("GetEngineStatus", "s", "x").errorName, platform::busInvalidArgs);
    EXPECT_EQ(call("OpenURL", "", nullptr, ProductBus::linkInterface).errorName,
              platform::busInvalidArgs);
    runs();
    EXPECT_TRUE(ranNames().empty());
}

TEST_F(ProductBusTest, StatusListingAndLinksAnswer) {
    EXPECT_EQ(call("GetEngineStatus", "", nullptr).text, "Qivra engine is running.");
    EXPECT_EQ(call("ListShortcuts", "", nullptr).text,
              "3\tbeta\n12\tCheck Mail\n1\tdaily report\n");
    EXPECT_TRUE(call("OpenURL", "s", "qivra://run?name=x", ProductBus::linkInterface).ok);
    EXPECT_EQ(links, std::vector<std::string>{"link qivra://run?name=x"});
}

TEST(VerbsTest, TheCommandLineNamesOneCall) {
    const platform::Environment environment = [](std::string_view name) {
        return name == "QIVRA_RUN_TOKEN" ? std::optional<std::string>("T") : std::nullopt;
    };
    const platform::Environment noToken = [](std::string_view) { return std::nullopt; };
    const auto parse = [&](std::vector<std::string> args, const platform::Environment& env) {
        args.insert(args.begin(), "qivra-pro");
        return parseVerb(args, env);
    };
    EXPECT_FALSE(parse({}, environment));
    struct Case {
        std::vector<std::string> args;
        std::string method;
        nlohmann::json arguments;
    };
    const std::vector<Case> cases = {
        {{"--status"}, "GetEngineStatus", nullptr},
        {{"--start"}, "StartEngine", {{"token", "T"}}},
        {{"--stop"}, "StopEngine", {{"token", "T"}}},
        {{"--list-shortcuts"}, "ListShortcuts", nullptr},
        {{"--run", "  Daily Report "},
         "RunShortcut",
         {{"shortcutName", "  Daily Report "}, {"token", "T"}}},
        {{"--run-id", "4294967296"}, "RunShortcut", {{"shortcutID", 4294967296LL}, {"token", "T"}}},
        {{"--run-id", "-4"}, "RunShortcut", {{"shortcutID", -4}, {"token", "T"}}},
        {{"--run-id=4"}, "RunShortcut", {{"shortcutID", 4}, {"token", "T"}}},
        {{"--run=--x"}, "RunShortcut", {{"shortcutName", "--x"}, {"token", "T"}}},
        {{"--open-editor"}, "OpenEditor", nlohmann::json::object()},
        {{"--hotkey", "Ctrl+K", "--open-editor", "--guide", "create-launch-shortcut", "--app",
          "Firefox"},
         "OpenEditor",
         {{"guide", "create-launch-shortcut"},
          {"appName", "Firefox"},
          {"recommendedHotkey", "Ctrl+K"}}},
        {{"Qivra://run?name=x"}, "OpenURL", "Qivra://run?name=x"},
    };
    for (const auto& c : cases) {
        const auto request = parse(c.args, environment);
        ASSERT_TRUE(request && request->call) << c.args[0];
        EXPECT_EQ(request->call->method, c.method);
        EXPECT_EQ(request->call->arguments, c.arguments) << c.args[0];
    }
    EXPECT_EQ(parse({"--run", "x"}, noToken)->call->arguments,
              (nlohmann::json{{"shortcutName", "x"}}));
    EXPECT_EQ(parse({"--stop"}, noToken)->call->arguments, nlohmann::json::object());
    for (const auto& bad : std::vector<std::vector<std::string>>{{"--run"},
                                                                 {"--run-id", "12a"},
                                                                 {"--open-editor", "--guide"},
                                                                 {"--open-editor", "--x", "y"},
                                                                 {"--status", "--stop"},
                                                                 {"--stop", "--stop"},
                                                                 {"--status", "extra"},
                                                                 {"--stop", "--app", "Firefox"},
                                                                 {"--guide", "g"},
                                                                 {"--status=yes"},
                                                                 {"qivra://a", "qivra://b"}}) {
        const auto request = parse(bad, environment);
        ASSERT_TRUE(request);
        EXPECT_FALSE(request->call);
        EXPECT_FALSE(request->usageError.empty());
    }
}

// The help and the parser read one table: each listed verb parses (with
// sample values for its arguments) and anything unlisted is refused with a
// usage error, never taken as a start of the application.
TEST(VerbsTest, TheHelpListsEveryVerbTheCommandLineTakesAndNoOther) {
    const platform::Environment none = [](std::string_view) { return std::nullopt; };
    const std::string help = helpText();
    const std::map<std::string_view, std::vector<std::string>> samples = {
        {"--run", {"Daily"}}, {"--run-id", {"7"}}, {"--open-editor", {"--app", "Firefox"}}};
    std::set<std::string_view> listed;
    for (const auto& row : verbUsages()) {
        listed.insert(row.verb);
        EXPECT_NE(help.find("  " + std::string(row.verb) +
                            (row.arguments.empty() ? "\n" : " " + std::string(row.arguments))),
                  std::string::npos)
            << row.verb;
        std::vector<std::string> args = {"qivra-pro", std::string(row.verb)};
        if (const auto sample = samples.find(row.verb); sample != samples.end())
            args.insert(args.end(), sample->second.begin(), sample->second.end());
        const auto request = parseVerb(args, none);
        ASSERT_TRUE(request) << row.verb;
        EXPECT_TRUE(request->usageError.empty()) << row.verb << ": " << request->usageError;
        EXPECT_NE(request->call.has_value(), request->local != VerbRequest::Local::none)
            << row.verb;
    }
    EXPECT_EQ(listed, (std::set<std::string_view>{
                          "--status", "--start", "--stop", "--list-shortcuts", "--run", "--run-id",
                          "--open-editor", "--mcp-token", "--help", "--version"}));
    for (const char* name :
         {"QIVRA_RUN_TOKEN", "QIVRA_MCP_TOKEN", "QIVRA_PLATFORM", "DataStore.json", "Exit status"})
        EXPECT_NE(help.find(name), std::string::npos) << name;

    for (const std::vector<std::string>& unknown :
         std::vector<std::vector<std::string>>{{"--something-else"},
                                               {"-h"},
                                               {"--Status"},
                                               {"status"},
                                               {"-"},
                                               {""},
                                               {"qivr://run"},
                                               {"--help-me"}}) {
        std::vector<std::string> args = {"qivra-pro"};
        args.insert(args.end(), unknown.begin(), unknown.end());
        const auto request = parseVerb(args, none);
        ASSERT_TRUE(request) << unknown[0];
        EXPECT_FALSE(request->call) << unknown[0];
        EXPECT_EQ(request->local, VerbRequest::Local::none) << unknown[0];
        EXPECT_TRUE(request->usageError.starts_with("unknown option")) << unknown[0];
    }
}

// Qt's own options, as a session manager restoring the program or a user
// choosing a display passes them, start the application with them.
TEST(VerbsTest, QtsOwnOptionsStartTheApplication) {
    const platform::Environment none = [](std::string_view) { return std::nullopt; };
    for (const std::vector<std::string>& qt :
         std::vector<std::vector<std::string>>{{"-session", "10d2a7f3c4"},
                                               {"--display", ":1"},
                                               {"-style=Fusion"},
                                               {"-qmljsdebugger=port:3768,block"},
                                               {"-reverse"}}) {
        std::vector<std::string> args = {"qivra-pro"};
        args.insert(args.end(), qt.begin(), qt.end());
        EXPECT_EQ(parseVerb(args, none), std::nullopt) << qt[0];
    }
    for (const char* unknown : {"-sessions", "--stylish", "-"}) {
        const auto request = parseVerb({"qivra-pro", unknown}, none);
        ASSERT_TRUE(request) << unknown;
        EXPECT_TRUE(request->usageError.starts_with("unknown option")) << unknown;
    }
}

TEST(VerbsTest, WithNoCopyRunningTheAskingVerbsSaySoAndOthersStartOneFirst) {
    platform::SimBusDaemon daemon;
    platform::SimSessionBus bus(daemon);
    VerbResult result;
    int starts = 0;
    for (const char* method : {"GetEngineStatus", "StopEngine", "ListShortcuts", "RunShortcut"}) {
        runVerb(
            {ProductBus::intentsInterface, method, "", nullptr}, bus,
            [&] { return ++starts, false; }, [&](VerbResult r) { result = r; });
        EXPECT_EQ(result.status, 1) << method;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "Qivra Pro is not running.\n") << method;
    }
    EXPECT_EQ(starts, 0);

    runVerb(
        {ProductBus::intentsInterface, "StartEngine", "", nullptr}, bus,
        [&] { return ++starts, false; }, [&](VerbResult r) { result = r; });
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(result.status, 1);
}

// Bus errors are never printed raw; a refused run says where its token
// comes from, missing or wrong.
TEST(VerbsTest, FailuresSayWhatToDo) {
    platform::SimBusDaemon daemon;
    platform::SimSessionBus bus(daemon), copy(daemon);
    ASSERT_TRUE(copy.requestName(LegacyAppDetector::busName));
    platform::BusReply answer;
    copy.serve(LegacyAppDetector::busPath, ProductBus::intentsInterface,
               {{"RunShortcut", "a{sv}"}, {"StopEngine", "a{sv}"}, {"ListShortcuts", ""}},
               [&](const std::string&, const nlohmann::json&,
                   platform::SessionBus::Respond respond) { respond(answer); });
    const VerbCall withToken{ProductBus::intentsInterface,
                             "RunShortcut",
                             "a{sv}",
                             {{"shortcutName", "x"}, {"token", "T"}}};
    const VerbCall withoutToken{
        ProductBus::intentsInterface, "RunShortcut", "a{sv}", {{"shortcutName", "x"}}};
    const VerbCall list{ProductBus::intentsInterface, "ListShortcuts", "", nullptr};
    const VerbCall stop{ProductBus::intentsInterface, "StopEngine", "a{sv}",
                        nlohmann::json::object()};
    const std::string keyring =
        " Qivra Pro keeps it in your keyring: secret-tool lookup service "
        "com.halvane.qivrapro account urlSchemeRunToken\n";
    struct Case {
        platform::BusReply reply;
        VerbCall call;
        std::string err;
    };
    const platform::BusReply refused =
        platform::BusReply::failure(ProductBus::intentError, ProductBus::tokenMissing);
    for (const Case& c :
         {Case{refused, withoutToken,
               std::string(ProductBus::tokenMissing) +
                   " Set QIVRA_RUN_TOKEN to it; QIVRA_RUN_TOKEN is not set." + keyring},
          Case{refused, withToken,
               std::string(ProductBus::tokenMissing) +
                   " QIVRA_RUN_TOKEN holds another token than the one Qivra Pro keeps." + keyring},
          Case{refused, stop,
               std::string(ProductBus::tokenMissing) +
                   " Set QIVRA_RUN_TOKEN to it; QIVRA_RUN_TOKEN is not set." + keyring},
          Case{platform::BusReply::failure(ProductBus::intentError, "No shortcut named x."),
               withToken, "No shortcut named x.\n"},
          Case{platform::BusReply::failure(platform::busServiceUnknown, "The name has no owner"),
               list, "Qivra Pro is not running.\n"},
          Case{platform::BusReply::failure(platform::busNoReply, "Did not receive a reply"), list,
               "Qivra Pro did not answer in time.\n"}}) {
        answer = c.reply;
        VerbResult result;
        runVerb(
            c.call, bus, [] { return false; }, [&](VerbResult r) { result = r; });
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.err);
    }
}

}  // namespace
}  // namespace qivra::app
