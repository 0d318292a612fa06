#include "engine/PluginRunner.h"

#include <gtest/gtest.h>

#include <future>

#include "models/commands/ProgramText.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/engine/FakePlugin.h"

namespace qivra {
namespace {

// A plugin whose "script" is JavaScript; remembers what it was given and
// whether its run's stop was requested.
class ProgramEcho final : public ActionPlugin, public ProgramTextParameters {
public:
    std::string_view pluginClass() const override { return "Program"; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override {
        seen = data;
        stopRequested = stop.stop_requested();
        return PluginResult::success();
    }
    std::vector<std::string> programTextKeys() const override { return {"code", "script"}; }
    Language programLanguage() const override { return Language::javaScript; }

    AnyCodableMap seen;
    bool stopRequested = false;
};

class PluginRunnerTest : public ::testing::Test {
protected:
    PluginRunnerTest() { runner.registerPlugin(echo, "Echo"); }

    static Action command(AnyCodableMap data, std::string pluginClass = "Echo") {
        return Action{EntityID(7), "Echo it", std::move(pluginClass), std::move(data),
                      std::nullopt};
    }
    // The parameters the plugin saw on its last call.
    AnyCodableMap seen() const { return echo->calls().back(); }
    std::string seenText(const std::string& key) const {
        return seen().at(key).stringValue().value_or("<not text>");
    }

    platform::VirtualTimeLoop loop;  // 2026-01-01 00:00:00 UTC
    platform::SimClipboard clipboard{loop};
    PluginRunner runner{clipboard, loop};
    std::shared_ptr<testing::FakePlugin> echo = std::make_shared<testing::FakePlugin>("Echo");
};

TEST_F(PluginRunnerTest, ExpandsTheThreeTemplatesInTextValues) {
    runner.run(command({{"text", AnyCodable("a {{clipboard}}")}}));
    EXPECT_EQ(seenText("text"), "a ");
    EXPECT_EQ(seenText("_previousResult"), "");

    clipboard.setContent("clip");
    runner.run(command({{"text", AnyCodable("{{clipboard}}/{{previousResult}}/{{clipboard}}")}}),
               "prev");
    EXPECT_EQ(seenText("text"), "clip/prev/clip");

    runner.run(
        command({{"text", AnyCodable("{{date:yyyy}}")},
                 {"twice", AnyCodable("{{date:yyyy-MM-dd HH:mm}}|{{date:yyyy-MM-dd HH:mm}}")}}));
    EXPECT_EQ(seenText("text"), "2026");
    EXPECT_EQ(seenText("twice"), "2026-01-01 00:00|2026-01-01 00:00");

    loop.advanceBy(platform::seconds(366 * 24 * 3600.0));
    runner.run(command({{"text", AnyCodable("year {{date:yyyy}}")}}));
    EXPECT_EQ(seenText("text"), "year 2027");
}

TEST_F(PluginRunnerTest, ProgramTextGetsReferencesAndTheRunsStop) {
    auto program = std::make_shared<ProgramEcho>();
    runner.registerPlugin(program, "Program");
    clipboard.setContent("\"); throw 1; (\"");
    std::stop_source stop;
    stop.request_stop();
    runner.run(command({{"code", AnyCodable("  ")},
                        {"script", AnyCodable("\"{{clipboard}}\" + {{date:yyyy}}")},
                        {"label", AnyCodable("{{clipboard}}")}},
                       "Program"),
               "prev", stop.get_token());
    EXPECT_EQ(program->seen.at("script").stringValue(),
              "\"\" + QIVRA_CLIPBOARD + \"\" + QIVRA_DATE_1");
    EXPECT_EQ(program->seen.at("label").stringValue(), "\"); throw 1; (\"");
    EXPECT_EQ(
        program->seen.at(programTextValuesKey),
        AnyCodable(AnyCodable::Dictionary{{"QIVRA_CLIPBOARD", AnyCodable("\"); throw 1; (\"")},
                                          {"QIVRA_DATE_1", AnyCodable("2026")}}));
    EXPECT_TRUE(program->stopRequested);
    runner.run(command({{"script", AnyCodable("1")}}, "Program"));
    EXPECT_FALSE(program->stopRequested);
}

// A plugin that hands its work to another thread hands the run's stop on
// with it.
TEST_F(PluginRunnerTest, TheStopReachesWorkAPluginHandsToAnotherThread) {
    class Handing final : public ActionPlugin {
    public:
        std::string_view pluginClass() const override { return "Handing"; }
        PluginResult execute(const AnyCodableMap&, std::stop_token stop) override {
            auto work = std::async(std::launch::async, [stop] { return stop.stop_requested(); });
            return work.get() ? PluginResult::stopped() : PluginResult::success();
        }
    };
    runner.registerPlugin(std::make_shared<Handing>(), "Handing");
    std::stop_source stop;
    EXPECT_EQ(runner.runRaw(command({}, "Handing"), stop.get_token()).kind(),
              PluginResult::Kind::success);
    stop.request_stop();
    EXPECT_EQ(runner.runRaw(command({}, "Handing"), stop.get_token()).kind(),
              PluginResult::Kind::stopped);
}

TEST_F(PluginRunnerTest, LeavesOtherDoubleBracesAndOtherKindsAlone) {
    const std::string untouched =
        "{{Clipboard}} {{PreviousResult}} {{Date:yyyy}} {{other}} {{date:}} {{date:y{y}}";
    runner.run(command({{"text", AnyCodable(untouched)},
                        {"count", AnyCodable(std::int64_t{3})},
                        {"flag", AnyCodable(true)},
                        {"nothing", AnyCodable(nullptr)},
                        {"list", AnyCodable(AnyCodable::Array{AnyCodable("{{previousResult}}"),
                                                              AnyCodable(2.5)})},
                        {"map", AnyCodable(AnyCodable::Dictionary{
                                    {"{{previousResult}}", AnyCodable("{{date:MM}}")}})}}),
               "P");
    EXPECT_EQ(seenText("text"), untouched);
    EXPECT_EQ(seen().at("count"), AnyCodable(std::int64_t{3}));
    EXPECT_EQ(seen().at("flag"), AnyCodable(true));
    EXPECT_TRUE(seen().at("nothing").isNull());
    EXPECT_EQ(seen().at("list"), AnyCodable(AnyCodable::Array{AnyCodable("P"), AnyCodable(2.5)}));
    // Keys are never expanded, values are.
    EXPECT_EQ(seen().at("map"),
              AnyCodable(AnyCodable::Dictionary{{"{{previousResult}}", AnyCodable("01")}}));
}

TEST_F(PluginRunnerTest, InsertedTextIsSearchedOnlyByTheLaterTemplates) {
    clipboard.setContent("clip says {{previousResult}}");
    runner.run(command({{"a", AnyCodable("{{clipboard}}")}}), "P {{date:yyyy}}");
    EXPECT_EQ(seenText("a"), "clip says P 2026");

    clipboard.setContent("clip");
    runner.run(command({{"b", AnyCodable("{{previousResult}}")},
                        {"_previousResult", AnyCodable("stored")}}),
               "prev has {{clipboard}}");
    EXPECT_EQ(seenText("b"), "prev has {{clipboard}}");
    // The injected previous result replaces a stored one and is itself resolved.
    EXPECT_EQ(seenText("_previousResult"), "prev has clip");
}

TEST_F(PluginRunnerTest, RunRawCallsThePluginOnTheParametersAsTheyAre) {
    int hooks = 0;
    runner.willExecute = [&] { EXPECT_EQ(hooks++, 0); };
    runner.didExecute = [&] { EXPECT_EQ(hooks++, 1); };
    const AnyCodableMap data{{"text", AnyCodable("{{clipboard}} {{date:yyyy}}")}};
    runner.runRaw(command(data));
    EXPECT_EQ(seen(), data);
    EXPECT_EQ(hooks, 2);
}

TEST_F(PluginRunnerTest, AnUnknownClassIsAFailureThatNeedsAccessibility) {
    const Action unknown = command({}, "Foo");
    EXPECT_EQ(runner.run(unknown), PluginResult::failure("No plugin registered for class: Foo"));
    EXPECT_EQ(runner.runRaw(unknown), PluginResult::failure("No plugin registered for class: Foo"));
    EXPECT_EQ(runner.validate(unknown), "No plugin registered for class: Foo");
    EXPECT_TRUE(runner.requiresAccessibility(unknown));
    EXPECT_EQ(runner.plugin(unknown), nullptr);

    EXPECT_EQ(runner.validate(command({})), "checked by Echo");
    EXPECT_FALSE(runner.requiresAccessibility(command({})));
}

TEST_F(PluginRunnerTest, ALaterRegistrationReplacesTheEarlier) {
    auto second = std::make_shared<testing::FakePlugin>(
        "Echo", [](const AnyCodableMap&) { return PluginResult::successWithOutput("second"); });
    runner.registerPlugin(second, "Echo");
    EXPECT_EQ(runner.run(command({})), PluginResult::successWithOutput("second"));
    EXPECT_EQ(echo->callCount(), 0u);
    EXPECT_EQ(runner.plugins().size(), 1u);
}

}  // namespace
}  // namespace qivra
