#include "mcp/ToolResults.h"

#include <gtest/gtest.h>

#include <limits>

namespace qivra::mcp {
namespace {

using nlohmann::json;

TEST(ToolArguments, numericReadersTakeNumbersAndBooleansButNeverStrings) {
    const json arguments = {{"fraction", 2.9},
                            {"negative", -2.9},
                            {"whole", 7},
                            {"text", "7"},
                            {"yes", true},
                            {"no", false},
                            {"two", 2},
                            {"zero", 0},
                            {"falseText", "false"},
                            {"nothing", nullptr},
                            {"huge", 1e300},
                            {"big", 18446744073709551615u},
                            {"lowest", -9223372036854775807 - 1}};
    EXPECT_EQ(intArgument("fraction", arguments), 2);
    EXPECT_EQ(intArgument("negative", arguments), -2);
    EXPECT_EQ(intArgument("whole", arguments), 7);
    EXPECT_EQ(intArgument("text", arguments), std::nullopt);
    EXPECT_EQ(intArgument("yes", arguments), 1);
    EXPECT_EQ(intArgument("huge", arguments), std::nullopt);
    EXPECT_EQ(intArgument("big", arguments), std::nullopt);
    EXPECT_EQ(intArgument("lowest", arguments), std::numeric_limits<std::int64_t>::min());

    EXPECT_EQ(boolArgument("two", arguments), true);
    EXPECT_EQ(boolArgument("zero", arguments), false);
    EXPECT_EQ(boolArgument("falseText", arguments), std::nullopt);
    EXPECT_EQ(boolArgument("no", arguments), false);

    EXPECT_EQ(doubleArgument("whole", arguments), 7.0);
    EXPECT_EQ(doubleArgument("yes", arguments), 1.0);
    EXPECT_EQ(doubleArgument("text", arguments), std::nullopt);
}

TEST(ToolArguments, nullAbsentAndWrongTypesReadAsAbsentForEveryReader) {
    const json arguments = {{"nothing", nullptr}, {"number", 3}, {"list", json::array({"a", 1})}};
    for (const char* key : {"nothing", "missing"}) {
        EXPECT_EQ(stringArgument(key, arguments), std::nullopt) << key;
        EXPECT_EQ(intArgument(key, arguments), std::nullopt) << key;
        EXPECT_EQ(boolArgument(key, arguments), std::nullopt) << key;
        EXPECT_EQ(doubleArgument(key, arguments), std::nullopt) << key;
        EXPECT_EQ(stringArrayArgument(key, arguments), std::nullopt) << key;
        EXPECT_EQ(objectArgument(key, arguments), std::nullopt) << key;
    }
    EXPECT_EQ(stringArgument("number", arguments), std::nullopt);
    EXPECT_EQ(objectArgument("number", arguments), std::nullopt);
    EXPECT_EQ(stringArrayArgument("list", arguments), std::nullopt);  // holds a number
    EXPECT_EQ(stringArrayArgument("list", json::object({{"list", json::array()}})),
              std::vector<std::string>{});
    EXPECT_EQ(stringArgument("s", json{{"s", ""}}), "");  // an empty string is a value
}

TEST(ToolResults, errorResultCarriesTheCodeTwice) {
    const auto result = toolErrorResult("x", "INVALID_ARGS");
    EXPECT_EQ(
        result,
        (json{{"content", json::array({{{"type", "text"}, {"text", "Error [INVALID_ARGS]: x"}}})},
              {"isError", true},
              {"code", "INVALID_ARGS"}}));
    const auto text = toolTextResult("done");
    EXPECT_FALSE(text.contains("isError"));
    EXPECT_EQ(text["content"][0], (json{{"type", "text"}, {"text", "done"}}));
    EXPECT_EQ(toolImageResult("AAAA", "image/png"),
              (json{{"type", "image"}, {"data", "AAAA"}, {"mimeType", "image/png"}}));
}

}  // namespace
}  // namespace qivra::mcp
