#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "editor/teach-skills/TeachAnalysis.h"
#include "tests/editor/TeachRig.h"
#include "tests/support/TestTree.h"

namespace qivra::editor {
namespace {

using Type = TeachEvent::EventType;
using Phase = TeachAnalysisState::Phase;
using Provider = tovira::CoachConfig::Provider;

TeachEvent event(Type type, std::optional<std::string> key = std::nullopt) {
    TeachEvent made;
    made.type = type;
    made.appName = "Alpha";
    made.keyString = std::move(key);
    return made;
}

TEST(TeachRecordsTest, SummariesNameTheElementAndShortenLongTyping) {
    auto titled = event(Type::click);
    titled.elementTitle = "";
    titled.elementDescription = "Find";
    auto described = event(Type::rightClick);
    described.elementDescription = "Find";
    described.elementRole = "AXButton";
    auto roleOnly = event(Type::click);
    roleOnly.elementRole = "AXButton";
    auto combo = event(Type::keyCombo, "s");
    combo.modifiers = "Ctrl+";
    const std::string forty(40, 'x');
    struct Case {
        TeachEvent event;
        std::string summary;
    };
    for (const Case& c : std::vector<Case>{
             {titled, "Click on \"\" in Alpha"},
             {described, "Right Click on \"Find\" in Alpha"},
             {roleOnly, "Click on \"AXButton\" in Alpha"},
             {event(Type::click), "Click on \"unknown element\" in Alpha"},
             {combo, "Press Ctrl+s in Alpha"},
             {event(Type::keyCombo), "Press ? in Alpha"},
             {event(Type::keystroke, "k"), "Press k in Alpha"},
             {event(Type::typedText, forty), "Type \"" + forty + "\" in Alpha"},
             {event(Type::typedText, forty + "y"), "Type \"" + forty + "...\" in Alpha"},
             {event(Type::typedText, std::string(41, 'e') + "\u0301"),
              "Type \"" + std::string(40, 'e') + "...\" in Alpha"},
             {event(Type::appSwitch), "Switch to Alpha"},
             {event(Type::scroll), "Scroll in Alpha"},
         }) {
        EXPECT_EQ(c.event.summary(), c.summary);
    }
}

TEST(TeachRecordsTest, EventTypesComeOnlyFromTheirExactNames) {
    for (const auto type : {Type::click, Type::rightClick, Type::keystroke, Type::keyCombo,
                            Type::typedText, Type::appSwitch, Type::scroll})
        EXPECT_EQ(teachEventTypeFromRaw(rawValue(type)), type);
    EXPECT_EQ(teachEventTypeFromRaw("Key Combo"), Type::keyCombo);
    for (const char* other : {"click", "Click ", "KeyCombo", ""})
        EXPECT_EQ(teachEventTypeFromRaw(other), std::nullopt) << other;
    EXPECT_EQ(TeachAnalysisState{}, TeachAnalysisState{});
    EXPECT_NE(TeachAnalysisState::error("a"), TeachAnalysisState::error("b"));
}

TEST(TeachAnalysisTest, RepliesGiveASuggestionOnlyWithANameAndAUsableCommand) {
    const std::string command = R"({"pluginType": "KeyShortcut", "name": "Save"})";
    struct Case {
        const char* what;
        std::string reply;
        bool parses;
    };
    for (const Case& c : std::vector<Case>{
             {"bare", R"({"name": "N", "actions": [)" + command + "]}", true},
             {"fenced with blank lines",
              "\n\n```json\n{\"name\": \"N\", \"actions\": [" + command + "]}\n```\n\n", true},
             {"empty name", R"({"name": "", "actions": [)" + command + "]}", true},
             {"prose first", "Here it is: {\"name\": \"N\", \"actions\": [" + command + "]}",
              false},
             {"fence in capitals", "```JSON\n{\"name\": \"N\", \"actions\": [" + command + "]}```",
              false},
             {"no actions", R"({"name": "N", "actions": []})", false},
             {"actions not a list", R"({"name": "N", "actions": {}})", false},
             {"no plugin type", R"({"name": "N", "actions": [{"name": "Save"}, {}]})", false},
             {"name not text", R"({"name": 3, "actions": [)" + command + "]}", false},
             {"a list at the top", "[" + command + "]", false},
             {"not JSON", "I could not find a pattern.", false},
             {"nested past any sense", std::string(10000, '[') + std::string(10000, ']'), false},
         }) {
        EXPECT_EQ(parseSuggestion(c.reply).has_value(), c.parses) << c.what;
    }
}

TEST(TeachAnalysisTest, CommandDataKeepsPlainValuesOnly) {
    const auto parsed = parseSuggestion(R"({"name": "N", "description": 5,
        "suggestedTrigger": "Hotkey: Ctrl+Alt+S",
        "actions": [{"pluginType": "MouseShortcut", "name": "Click", "description": "d",
                     "data": {"x": 12, "big": 18446744073709551616, "huge": 9223372036854775808,
                              "ratio": 0.5, "on": true, "label": "L", "nested": {"a": 1},
                              "list": [1], "nothing": null}}]})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->description, "");
    EXPECT_EQ(parsed->suggestedTriggerDescription, "Hotkey: Ctrl+Alt+S");
    EXPECT_EQ(parsed->suggestedContext, std::nullopt);
    const auto& data = parsed->actions.at(0).data;
    EXPECT_EQ(data.size(), 6u);
    EXPECT_EQ(data.at("x").intValue(), 12);
    EXPECT_EQ(data.at("big").kind(), AnyCodable::Kind::Double);
    EXPECT_EQ(data.at("huge").kind(), AnyCodable::Kind::Double);
    EXPECT_EQ(data.at("ratio").doubleValue(), 0.5);
    EXPECT_EQ(data.at("on").kind(), AnyCodable::Kind::Bool);
    EXPECT_EQ(data.at("label").stringValue(), "L");
    EXPECT_EQ(parsed->actions.at(0).description, "d");
}

TEST(TeachAnalysisTest, ThePromptMatchesItsGoldenFile) {
    TeachEvent click = event(Type::click);
    click.timestamp = platform::TimePoint{} + std::chrono::seconds(1767225600 + 3723);
    click.elementTitle = "Save";
    click.elementRole = "AXButton";
    click.windowTitle = "Main";
    click.elementPath = {"Alpha", "Main", "Save"};
    TeachEvent bare = event(Type::rightClick);
    bare.timestamp = click.timestamp;
    TeachEvent typed = event(Type::typedText, std::string(100, 't'));
    typed.timestamp = click.timestamp + std::chrono::seconds(1);
    TeachEvent combo = event(Type::keyCombo, "s");
    combo.modifiers = "Ctrl+Shift+";
    combo.timestamp = typed.timestamp;
    TeachEvent scroll = event(Type::scroll);
    scroll.timestamp = typed.timestamp;
    TeachEvent change = event(Type::appSwitch);
    change.timestamp = typed.timestamp;
    TeachEvent keystroke = event(Type::keystroke);
    keystroke.timestamp = typed.timestamp;
    const std::string prompt =
        teachPrompt({change, click, bare, typed, combo, keystroke, scroll}, {"en_US", "UTC"});
    std::ifstream golden(testing::inSourceTree(QIVRA_TEST_TEACH_PROMPT));
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(prompt, expected.str());
}

TEST(TeachAnalysisTest, EachProviderIsAskedForItsOwnSmallModel) {
    struct Case {
        Provider provider;
        std::string chosen;
        std::string asked;
    };
    for (const Case& c : std::vector<Case>{
             {Provider::apple, "", "system-default"},
             {Provider::openai, "gpt-4o", "gpt-4o-mini"},
             {Provider::anthropic, "claude-opus", "claude-3-5-haiku-20241022"},
             {Provider::gemini, "", "gemini-2.0-flash"},
             {Provider::local, "llama3", "gemma3:4b"},
             {Provider::custom, " my-model ", "my-model"},
         }) {
        tovira::CoachConfig config;
        config.provider = c.provider;
        config.model = c.chosen;
        EXPECT_EQ(teachModel(config), c.asked) << rawValue(c.provider);
    }
}

// A recorder with one recorded event, configured as `configure` says, asked
// once; the state it ends in.
TeachAnalysisState analyzed(TeachRig& rig) {
    rig.recorder.startRecording();
    rig.recorder.stopRecording();
    rig.recorder.analyze();
    EXPECT_TRUE(
        rig.loop.runUntil([&] { return rig.recorder.analysisState->phase != Phase::analyzing; },
                          platform::seconds(60)));
    return *rig.recorder.analysisState;
}

const std::string proposal =
    R"({"name": "Save it", "actions": [{"pluginType": "KeyShortcut", "name": "Save"}]})";

TEST(TeachAnalysisTest, AnAnalysisEndsInASuggestionOrTheMessageThatSaysWhyNot) {
    struct Case {
        const char* what;
        std::function<void(TeachRig&)> setUp;
        TeachAnalysisState outcome;
        std::size_t requests;
    };
    const std::vector<Case> cases{
        {"a usable reply",
         [](TeachRig& rig) { rig.model.proposes(proposal); },
         {Phase::complete, {}},
         1},
        {"nothing recorded",
         [](TeachRig& rig) { rig.desktop.workspace->bringToFront(TeachRig::ownPid); },
         TeachAnalysisState::error(TeachRecorder::noEventsMessage), 0},
        {"a cloud provider without a key",
         [](TeachRig& rig) {
             rig.config.provider = Provider::anthropic;
             rig.config.apiKey.clear();
         },
         TeachAnalysisState::error(TeachRecorder::noProviderMessage), 0},
        {"a custom provider with a blank endpoint",
         [](TeachRig& rig) {
             rig.config.provider = Provider::custom;
             rig.config.apiKey.clear();
             rig.config.customEndpoint = "  ";
         },
         TeachAnalysisState::error(TeachRecorder::noProviderMessage), 0},
        {"a reply that is no proposal",
         [](TeachRig& rig) { rig.model.proposes("Sorry, I cannot help."); },
         TeachAnalysisState::error(TeachRecorder::unparsableMessage), 1},
        {"a server that fails",
         [](TeachRig& rig) {
             rig.server.respond(401, R"({"error": {"message": "Incorrect API key provided"}})");
         },
         TeachAnalysisState::error("Incorrect API key provided"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TeachRig rig;
        c.setUp(rig);
        const auto state = analyzed(rig);
        if (c.outcome.phase == Phase::error && state.phase == Phase::error)
            EXPECT_NE(state.message.find(c.outcome.message), std::string::npos) << state.message;
        else
            EXPECT_EQ(state, c.outcome);
        EXPECT_EQ(rig.server.requests().size(), c.requests);
        EXPECT_EQ(rig.recorder.suggestion->has_value(), c.outcome.phase == Phase::complete);
    }
}

// The coach's settings come only once the keyring has read the key: the
// analysis waits for them, never asking without the key meanwhile.
TEST(TeachAnalysisTest, AnAnalysisAskedBeforeTheCoachsKeyIsReadWaitsForIt) {
    TeachRig rig;
    rig.model.proposes(proposal);
    rig.model.holdsConfig = true;
    rig.recorder.startRecording();
    rig.type("hello");
    rig.recorder.stopRecording();
    rig.recorder.analyze();
    rig.recorder.analyze();
    rig.settle();
    EXPECT_EQ(rig.recorder.analysisState->phase, Phase::analyzing);
    EXPECT_TRUE(rig.server.requests().empty());

    ASSERT_TRUE(rig.model.heldUse) << "the recorder never asked for the settings";
    rig.model.heldUse(rig.config);
    ASSERT_TRUE(
        rig.loop.runUntil([&] { return rig.recorder.analysisState->phase == Phase::complete; },
                          platform::seconds(60)));
    ASSERT_EQ(rig.server.requests().size(), 1u);
    EXPECT_EQ(rig.server.lastHeader("Authorization"), "Bearer sk-test");
}

TEST(TeachAnalysisTest, OneRequestAtATimeWithTheTeachModelAndThePromptAsOneMessage) {
    TeachRig rig;
    rig.config.model = "gpt-4o";
    rig.model.proposes(proposal);
    rig.recorder.startRecording();
    rig.type("hello");
    rig.recorder.stopRecording();
    rig.recorder.analyze();
    rig.recorder.analyze();
    ASSERT_TRUE(
        rig.loop.runUntil([&] { return rig.recorder.analysisState->phase == Phase::complete; },
                          platform::seconds(60)));
    ASSERT_EQ(rig.server.requests().size(), 1u);
    const auto body = nlohmann::json::parse(rig.server.requests()[0].body);
    EXPECT_EQ(body["model"], "gpt-4o-mini");
    ASSERT_EQ(body["messages"].size(), 1u);
    EXPECT_EQ(body["messages"][0]["role"], "user");
    EXPECT_EQ(body["messages"][0]["content"], rig.recorder.buildPrompt());
    EXPECT_EQ((*rig.recorder.suggestion)->name, "Save it");

    // A failed retry keeps the suggestion; the local provider needs no key.
    rig.config.provider = Provider::local;
    rig.config.apiKey.clear();
    rig.server.respond(200, R"({"message": {"content": "no JSON here"}})");
    rig.recorder.analyze();
    ASSERT_TRUE(rig.loop.runUntil([&] { return rig.recorder.analysisState->phase == Phase::error; },
                                  platform::seconds(60)));
    EXPECT_EQ(nlohmann::json::parse(rig.server.requests().at(1).body)["model"], "gemma3:4b");
    EXPECT_EQ((*rig.recorder.suggestion)->name, "Save it");
}

TEST(TeachAnalysisTest, APasswordReachesNeitherTheEventsNorTheModel) {
    TeachRig rig;
    rig.model.proposes(proposal);
    rig.recorder.startRecording();
    rig.click(30, 110);  // the password field
    rig.type(TeachRig::secret);
    rig.click(250, 110);
    rig.type("ok");
    rig.settle();
    rig.recorder.stopRecording();
    rig.recorder.analyze();
    ASSERT_TRUE(
        rig.loop.runUntil([&] { return rig.recorder.analysisState->phase == Phase::complete; },
                          platform::seconds(60)));
    const std::string sent = rig.server.requests().at(0).body;
    EXPECT_NE(sent.find("Typed Text: \\\"[secure text]\\\" in Alpha"), std::string::npos);
    EXPECT_NE(sent.find("Typed Text: \\\"ok\\\" in Alpha"), std::string::npos);
    EXPECT_EQ(sent.find(TeachRig::secret), std::string::npos);
    for (const auto& recorded : *rig.recorder.events)
        EXPECT_NE(recorded.keyString, TeachRig::secret);
}

}  // namespace
}  // namespace qivra::editor
