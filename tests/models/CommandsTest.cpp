#include <gtest/gtest.h>

#include <thread>

#include "models/commands/Action.h"
#include "models/commands/ActionPlugin.h"
#include "models/commands/ActionReference.h"
#include "models/commands/PluginType.h"
#include "models/commands/TypingTargetContext.h"
#include "tests/models/JsonTestSupport.h"

namespace qivra {
namespace {

using testing::readFailure;
using testing::readJson;
using testing::rewritten;

TEST(ActionTest, UnknownPluginClassAndAbsentEditorRectRoundTrip) {
    const std::string text =
        R"({"data":{"n":[1,2.5,"x",null],"on":true},"id":{"rawValue":3},"name":"Go","pluginClass":"FutureAction"})";
    EXPECT_EQ(rewritten<Action>(text), Json::parse(text));
    const Action action = readJson<Action>(text);
    EXPECT_FALSE(action.editorRect);
    EXPECT_EQ(action.data.at("on"), AnyCodable(true));

    EXPECT_EQ(readFailure<Action>(R"({"id":{"rawValue":3},"name":"Go","pluginClass":"X"})"),
              R"(data: No value associated with key "data".)");
}

TEST(ActionReferenceTest, OptionalSettingsAreLeftOutWhenAbsent) {
    EXPECT_EQ(rewritten<ActionReference>(R"({"actionID":{"rawValue":4},"isActive":false})"),
              Json::parse(R"({"actionID":{"rawValue":4},"isActive":false})"));
    const std::string full =
        R"({"actionID":{"rawValue":4},"isActive":true,"resultParams":{"delay":2.5,"onFailure":6,"onSuccess":0},"runParams":{"repeatCount":-1,"repeatPause":0.1}})";
    EXPECT_EQ(rewritten<ActionReference>(full).dump(), full);
    EXPECT_EQ(readJson<ActionReference>(full).runParams->repeatPause, 0.1f);
}

TEST(ActionReferenceTest, PresentSettingsNeedAllTheirKeys) {
    EXPECT_EQ(readFailure<ActionReference>(
                  R"({"actionID":{"rawValue":4},"isActive":true,"runParams":{"repeatCount":2}})"),
              R"(runParams.repeatPause: No value associated with key "repeatPause".)");
    EXPECT_EQ(
        readFailure<ActionReference>(
            R"({"actionID":{"rawValue":4},"isActive":true,"resultParams":{"onSuccess":0,"onFailure":3}})"),
        R"(resultParams.delay: No value associated with key "delay".)");
}

TEST(ResultActionTest, OnlyTheSevenNumbersRead) {
    for (int raw = 0; raw <= 6; ++raw) {
        EXPECT_EQ(coding::encode(readJson<ResultAction>(std::to_string(raw))), raw);
        EXPECT_TRUE(resultActionFromRaw(raw));
    }
    EXPECT_EQ(readFailure<ResultAction>("7"),
              "Cannot initialize ResultAction from invalid Int value 7");
    EXPECT_NE(readFailure<ResultAction>("-1"), "read succeeded");
    EXPECT_NE(readFailure<ResultAction>(R"("3")"), "read succeeded");
    EXPECT_FALSE(resultActionFromRaw(7));
}

TEST(PluginTypeTest, ClassKeysRoundTripExactly) {
    const auto& all = allPluginTypes();
    ASSERT_EQ(all.size(), 31u);
    EXPECT_EQ(all.front(), PluginType::keyboardShortcut);
    EXPECT_EQ(all.back(), PluginType::speech);
    std::set<std::string_view> keys;
    for (PluginType type : all) {
        keys.insert(pluginClass(type));
        EXPECT_EQ(pluginTypeFromClass(pluginClass(type)), type);
        EXPECT_EQ(readJson<PluginType>(coding::encode(type).dump()), type);
    }
    EXPECT_EQ(keys.size(), 31u);
    EXPECT_EQ(pluginClass(PluginType::keyboardShortcut), "KeyboardShortcut");
    EXPECT_EQ(pluginClass(PluginType::keyShortcut), "KeyShortcut");
    EXPECT_EQ(pluginClass(PluginType::aiAction), "AIAction");
    for (const char* text : {"keyshortcut", "KeyShortcut ", "", "Keyboard"})
        EXPECT_FALSE(pluginTypeFromClass(text)) << text;
}

TEST(PluginResultTest, OnlyFailureIsNoSuccessAndHasNoOutput) {
    struct Case {
        PluginResult result;
        bool success;
        std::optional<std::string> output;
    };
    for (const auto& [result, success, output] : std::initializer_list<Case>{
             {PluginResult::successWithOutput("hi"), true, "hi"},
             {PluginResult::condition(true), true, "true"},
             {PluginResult::condition(false), true, "false"},
             {PluginResult::failure("broke"), false, std::nullopt},
             {PluginResult::success(), true, std::nullopt},
             {PluginResult::stopped(), true, std::nullopt},
         }) {
        EXPECT_EQ(result.isSuccess(), success);
        EXPECT_EQ(result.output(), output);
    }
    EXPECT_EQ(PluginResult::failure("broke").failureMessage(), "broke");
}

TEST(ActionPluginTest, DefaultsAcceptEverythingAndNeedAccessibility) {
    struct Bare final : ActionPlugin {
        std::string_view pluginClass() const override { return "PauseShortcut"; }
        PluginResult execute(const ActionData&, std::stop_token) override {
            return PluginResult::success();
        }
    } plugin;
    const ActionData data{{"duration", 1}};
    EXPECT_EQ(plugin.validate(data), std::nullopt);
    EXPECT_TRUE(plugin.requiresAccessibility(data));
}

TEST(TypingTargetContextTest, ConcurrentReadersSeeWholeValues) {
    TypingTargetContext typingTarget;
    EXPECT_EQ(typingTarget.lastUserAppBundleID(), std::nullopt);
    const std::string a(200, 'a');
    const std::string b(300, 'b');
    std::jthread writer([&] {
        for (int i = 0; i < 2000; ++i)
            typingTarget.setLastUserAppBundleID(i % 2 ? a : b);
    });
    for (int i = 0; i < 2000; ++i) {
        const auto seen = typingTarget.lastUserAppBundleID();
        if (seen) {
            ASSERT_TRUE(*seen == a || *seen == b);
        }
    }
}

}  // namespace
}  // namespace qivra
