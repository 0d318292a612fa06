#include <gtest/gtest.h>

#include "plugins/files-system/file-operations/FirstNonEmptyString.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {
namespace {

TEST(ParameterReading, FirstNonEmptyStringSkipsBlankAndNonTextValues) {
    const AnyCodableMap data{{"a", AnyCodable(" \n\t")},
                             {"b", AnyCodable(std::int64_t{7})},
                             {"c", AnyCodable(true)},
                             {"d", AnyCodable("  Text Editor \n")},
                             {"e", AnyCodable("later")}};
    EXPECT_EQ(firstNonEmptyString(data, {"missing", "a", "b", "c", "d", "e"}), "Text Editor");
    EXPECT_EQ(firstNonEmptyString(data, {"e", "d"}), "later");
    EXPECT_EQ(firstNonEmptyString(data, {"a", "b"}), "");
    EXPECT_EQ(firstNonEmptyString(data, {}), "");
    EXPECT_EQ(firstNonEmptyString({}, {"d"}), "");
}

TEST(ParameterReading, FlagsIntegersAndCommandNumbers) {
    const AnyCodableMap data{{"text", AnyCodable("true")},
                             {"double", AnyCodable(1.0)},
                             {"int", AnyCodable(std::int64_t{2})},
                             {"bool", AnyCodable(false)},
                             {"digits", AnyCodable("+12")}};
    EXPECT_EQ(firstFlag(data, {"text", "double", "int"}), true);
    EXPECT_EQ(firstFlag(data, {"bool", "int"}), false);
    EXPECT_EQ(firstFlag(data, {"text", "double"}), std::nullopt);
    EXPECT_EQ(firstInteger(data, {"text", "digits"}), 12);
    EXPECT_EQ(firstInteger(data, {"double"}), 1);

    // Numbers are read strictly: text, even digits, is no number.
    EXPECT_EQ(numberParameter(data, "double"), 1.0);
    EXPECT_EQ(numberParameter(data, "int"), 2.0);
    EXPECT_EQ(numberParameter(data, "bool"), 0.0);
    EXPECT_EQ(numberParameter(data, "digits"), std::nullopt);
    EXPECT_EQ(numberParameter(data, "missing"), std::nullopt);
    EXPECT_EQ(numberParameter({{"big", AnyCodable(std::int64_t{1} << 62)}}, "big"), 0x1p62);

    EXPECT_EQ(commandNumber({}), 1);
    EXPECT_EQ(commandNumber({{"actionType", AnyCodable(std::int64_t{0})}}), 1);
    EXPECT_EQ(commandNumber({{"actionType", AnyCodable("x")}, {"Action", AnyCodable("3")}}), 3);
    EXPECT_EQ(commandNumber({{"actionType", AnyCodable(std::int64_t{-4})}}), -4);
}

}  // namespace
}  // namespace qivra::plugins
