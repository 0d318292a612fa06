#include "engine/CommandDiagnostics.h"

#include <gtest/gtest.h>

namespace qivra {
namespace {

TEST(CommandDiagnostics, ValuesPrintAsTheirKindAndPayload) {
    const std::vector<std::pair<AnyCodable, std::string>> cases = {
        {AnyCodable("hi"), "string(\"hi\")"},
        {AnyCodable(-3), "int(-3)"},
        {AnyCodable(1.5), "double(1.5)"},
        {AnyCodable(0.1), "double(0.1)"},
        {AnyCodable(false), "bool(false)"},
        {AnyCodable(Bytes{1, 2, 3}), "data(3 bytes)"},
        {AnyCodable(AnyCodable::Array{AnyCodable(1), AnyCodable()}), "array([int(1), null])"},
        {AnyCodable(AnyCodable::Dictionary{{"a", AnyCodable(true)}, {"b", AnyCodable("x")}}),
         "dictionary([\"a\": bool(true), \"b\": string(\"x\")])"},
        {AnyCodable(AnyCodable::Array{}), "array([])"},
    };
    for (const auto& [value, printed] : cases)
        EXPECT_EQ(printedForm(value), printed);
}

TEST(CommandDiagnostics, KeysAreQuotedInTheMapsOrder) {
    EXPECT_EQ(quotedKeys({}), "[]");
    EXPECT_EQ(quotedKeys({{"b", AnyCodable(1)}, {"a", AnyCodable(2)}}), "[\"a\", \"b\"]");
}

}  // namespace
}  // namespace qivra
