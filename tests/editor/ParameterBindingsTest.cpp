#include <gtest/gtest.h>

#include <limits>

#include "editor/action-editors/CommandCodes.h"
#include "editor/action-editors/ParameterBindings.h"
#include "plugins/input-text-scripts/PausePlugin.h"
#include "plugins/input-text-scripts/QivraPlugin.h"
#include "tests/editor/CountedData.h"

namespace qivra::editor {
namespace {

using Form = testing::CountedData;

TEST(ParameterBindings, ReadsTakeOnlyUsableValuesOfTheirType) {
    const ActionData data{{"digits", "12"},    {"spaced", "1 2"}, {"letters", "12a"},
                          {"fraction", 12.9},  {"yes", true},     {"huge", 1e300},
                          {"int", 3},          {"two", 2},        {"textTrue", "true"},
                          {"textHalf", "2.5"}, {"negative", -4}};
    struct Case {
        const char* key;
        std::int64_t asInt;
        double asDouble;
        bool asBool;
    };
    // Defaults: int 7, double 0.5, bool false.
    const Case cases[] = {
        {"digits", 12, 0.5, false},    {"spaced", 7, 0.5, false},  {"letters", 7, 0.5, false},
        {"fraction", 12, 12.9, false}, {"yes", 1, 1.0, true},      {"huge", 7, 1e300, false},
        {"int", 3, 3.0, true},         {"two", 2, 2.0, true},      {"textTrue", 7, 0.5, false},
        {"textHalf", 7, 0.5, false},   {"missing", 7, 0.5, false}, {"negative", -4, -4.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(readInt(data, c.key, 7), c.asInt);
        EXPECT_EQ(readDouble(data, c.key, 0.5), c.asDouble);
        EXPECT_EQ(readBool(data, c.key, false), c.asBool);
    }
    EXPECT_EQ(readString(data, "int", "none"), "none");
    EXPECT_EQ(readString(data, "digits", "none"), "12");
    EXPECT_EQ(readUint(data, "negative", 9), 9u);
    EXPECT_EQ(readUint(data, "digits", 9), 12u);
}

TEST(ParameterBindings, WritesStoreTheControlsTypeAndKeepEveryOtherKey) {
    Form form{{{"text", 5}, {"flag", true}, {"other", "kept"}}};
    stringBinding(form.binding(), "text", "").set("Hello");
    boolBinding(form.binding(), "flag", true).set(false);
    doubleBinding(form.binding(), "rate", 0).set(3.0);
    intBinding(form.binding(), "count", 0).set(0);
    EXPECT_EQ(
        form.data,
        (ActionData{
            {"text", "Hello"}, {"flag", false}, {"other", "kept"}, {"rate", 3.0}, {"count", 0}}));
    EXPECT_EQ(form.writes, 4);

    // Reading never writes, and the string binding reads an int as its default.
    Form untouched{{{"text", 5}}};
    EXPECT_EQ(stringBinding(untouched.binding(), "text", "default").get(), "default");
    EXPECT_EQ(untouched.writes, 0);
}

TEST(ParameterBindings, UnsignedBindingNeverWritesANegativeNumber) {
    Form form{{{"modifiers", -1}}};
    auto mask = uintBinding(form.binding(), "modifiers", 0);
    EXPECT_EQ(mask.get(), 0u);
    mask.set(std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(form.data.at("modifiers"), AnyCodable(-1));
    EXPECT_EQ(form.writes, 0);
    mask.set(0x100000);
    EXPECT_EQ(form.data.at("modifiers"), AnyCodable(0x100000));
}

TEST(ParameterBindings, DoubleBindingRefusesWhatTheDataFileCannotHold) {
    Form form{{{"rate", 2.0}}};
    doubleBinding(form.binding(), "rate", 0).set(std::numeric_limits<double>::quiet_NaN());
    doubleBinding(form.binding(), "rate", 0).set(std::numeric_limits<double>::infinity());
    EXPECT_EQ(form.data.at("rate"), AnyCodable(2.0));
    EXPECT_EQ(form.writes, 0);
}

TEST(CommandCodes, RunModeWritesBothKeysAndNormalisingLeavesAgreeingCodesAlone) {
    Form form{{{"actionType", 1}, {"subAction", "run"}}};
    normalizeRunMode(form.binding(), [](const ActionData&) { return 1; });
    EXPECT_EQ(form.writes, 0);

    setRunMode(2, form.binding());
    EXPECT_EQ(form.data, (ActionData{{"actionType", 2}, {"subAction", "runFile"}}));
    setRunMode(7, form.binding());
    EXPECT_EQ(form.data.at("subAction"), AnyCodable("runText"));
    EXPECT_EQ(form.writes, 2);
}

TEST(CommandCodes, NormalisingBringsCodeAndNameInStepWithThePlugin) {
    const CodeResolver resolve = plugins::QivraPlugin::resolvedActionType;
    const CodeNamer name = plugins::QivraPlugin::subAction;

    Form named{{{"subAction", "quit"}, {"actionType", 1}}};
    normalizeCommandKeys(named.binding(), resolve, name);
    EXPECT_EQ(named.data, (ActionData{{"subAction", "quit"}, {"actionType", 3}}));

    Form agreeing{{{"actionType", "3"}}};
    normalizeCommandKeys(agreeing.binding(), resolve, name);
    EXPECT_EQ(agreeing.writes, 0);

    setCommand(9, agreeing.binding(), name);
    EXPECT_EQ(agreeing.data, (ActionData{{"actionType", 9}, {"subAction", "runByName"}}));
}

// A code the plugin's table lacks (only under the older "Action") must not
// gain a name that the plugin would run instead: the code is written alone,
// and normalising again writes nothing.
TEST(CommandCodes, NormalisingNeverChangesWhatTheCommandRuns) {
    const CodeResolver resolve = plugins::QivraPlugin::resolvedActionType;
    Form form{{{"Action", 42}}};
    const auto before = resolve(form.data);
    normalizeCommandKeys(form.binding(), resolve, plugins::QivraPlugin::subAction);
    EXPECT_EQ(resolve(form.data), before);
    EXPECT_EQ(form.data, (ActionData{{"Action", 42}, {"actionType", 42}}));
    normalizeCommandKeys(form.binding(), resolve, plugins::QivraPlugin::subAction);
    EXPECT_EQ(form.writes, 1);

    Form pause{{{"Action", 3}}};
    normalizeCommandKeys(pause.binding(), plugins::PausePlugin::resolvedActionType,
                         plugins::PausePlugin::subAction);
    EXPECT_EQ(plugins::PausePlugin::resolvedActionType(pause.data), 3);
    EXPECT_EQ(pause.data.at("actionType"), AnyCodable(3));
}

TEST(CommandCodes, ActionTypeValueDefaultsToOne) {
    EXPECT_EQ(actionTypeValue({}), 1);
    EXPECT_EQ(actionTypeValue({{"actionType", "x"}}), 1);
    EXPECT_EQ(actionTypeValue({{"actionType", 4.0}}), 4);
}

}  // namespace
}  // namespace qivra::editor
