#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/protocol/CompactJsonText.h"
#include "engine/protocol/JsonRpcFraming.h"
#include "engine/protocol/SimdjsonParse.h"
#include "tests/support/SameJson.h"

namespace qivra::mcp {
namespace {

using nlohmann::json;
using testing::sameJson;

// `inner` inside `depth` arrays.
std::string nestedArrays(int depth, const std::string& inner) {
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

json nestedValue(int depth, json inner) {
    for (int i = 0; i < depth; ++i)
        inner = json::array({std::move(inner)});
    return inner;
}

struct ParseCase {
    std::string line;
    std::optional<json> expected;
    bool settledBySimdjson;  // else nlohmann reads it (or refuses it)
};

// Where simdjson and nlohmann differ, the message reads as nlohmann reads it.
TEST(MCPMessageParsing, readsEveryLineAsNlohmannDoes) {
    const std::string text(1'000'000, 'x');
    const ParseCase cases[] = {
        {R"({"jsonrpc":"2.0","id":1,"method":"ping"})",
         json{{"jsonrpc", "2.0"}, {"id", 1u}, {"method", "ping"}}, true},
        {json{{"method", "tools/call"}, {"params", {{"arguments", {{"text", text + "\n\"\\"}}}}}}
             .dump(),
         json{{"method", "tools/call"}, {"params", {{"arguments", {{"text", text + "\n\"\\"}}}}}},
         true},
        // Integers: unsigned unless written with a minus; past 64 bits, doubles.
        {"[0,7,-7]", json::array({0u, 7u, std::int64_t{-7}}), true},
        {"18446744073709551615", json(std::numeric_limits<std::uint64_t>::max()), true},
        {"18446744073709551616", json(18446744073709551616.0), false},
        {"-9223372036854775808", json(std::numeric_limits<std::int64_t>::min()), true},
        {"-9223372036854775809", json(-9223372036854775809.0), false},
        {"123456789012345678901234567890", json(123456789012345678901234567890.0), false},
        // "-0" is a signed integer zero; simdjson cannot tell it from "0".
        {"-0", json(std::int64_t{0}), false},
        {R"([0,"-0"])", json::array({0u, "-0"}), false},
        {"-0.0", json(-0.0), true},
        {"-1e-400", json(-0.0), true},
        {"1e-400", json(0.0), true},
        {"[0.1,1E5,2.5e-3]", json::array({0.1, 1e5, 2.5e-3}), true},
        {"1e400", std::nullopt, false},
        // The last of duplicate keys.
        {R"({"a":1,"b":true,"a":[null]})", json{{"a", json::array({nullptr})}, {"b", true}}, true},
        // Strings: escapes, surrogate pairs, controls, UTF-8.
        {R"("\u0000\/\b\f\n\r\t\"\\")", json(std::string("\0/\b\f\n\r\t\"\\", 9)), true},
        {R"("\ud83d\ude00")", json("\U0001F600"), true},
        {R"("\ud800")", std::nullopt, false},
        {R"("\udc00")", std::nullopt, false},
        {R"("\ud800\u0041")", std::nullopt, false},
        {R"("\udc00\ud800")", std::nullopt, false},
        {"\"a\x01\"", std::nullopt, false},
        {"\"tab\there\"", std::nullopt, false},
        {"\"\x7F\"", json("\x7F"), true},
        {"\"\xC0\xAF\"", std::nullopt, false},
        {"\"\xED\xA0\x80\"", std::nullopt, false},
        {"\"\xF4\x90\x80\x80\"", std::nullopt, false},
        {"\"\xE2\x9C\"", std::nullopt, false},
        // A byte order mark before the value.
        {"\xEF\xBB\xBF{}", json::object(), false},
        // Not one whole value.
        {"1 2", std::nullopt, false},
        {"[1]\t", json::array({1u}), true},
        {"[1,]", std::nullopt, false},
        {R"({"a":})", std::nullopt, false},
        {"01", std::nullopt, false},
        {"", std::nullopt, false},
        {"nul", std::nullopt, false},
        // Nesting: a value may have at most maximumJsonDepth containers around it.
        {nestedArrays(maximumJsonDepth, "1"), nestedValue(maximumJsonDepth, 1u), true},
        {nestedArrays(maximumJsonDepth + 1, "1"), std::nullopt, false},
        {nestedArrays(maximumJsonDepth + 1, ""), nestedValue(maximumJsonDepth, json::array()),
         true},
        {nestedArrays(maximumJsonDepth + 2, ""), std::nullopt, false},
        {nestedArrays(2000, ""), std::nullopt, false},
    };
    for (const auto& [line, expected, settled] : cases) {
        SCOPED_TRACE(::testing::PrintToString(line.substr(0, 80)));
        EXPECT_TRUE(sameJson(parseMessageWithNlohmann(line), expected));
        EXPECT_TRUE(sameJson(parseMessage(line), expected));
        const auto fast = parseWithSimdjson(line, maximumJsonDepth);
        EXPECT_EQ(fast.has_value(), settled);
        if (fast) {
            EXPECT_TRUE(sameJson(*fast, *expected));
        }
    }
}

TEST(MCPMessageParsing, objectKeysCountTowardTheDepth) {
    // An object's key sits one level inside it: {"a":{}} nested 257 deep is
    // fine, a key in the innermost is not.
    const auto objects = [](int depth, const std::string& inner) {
        std::string line;
        for (int i = 1; i < depth; ++i)
            line += R"({"a":)";
        line += inner;
        return line + std::string(static_cast<std::size_t>(depth - 1), '}');
    };
    for (const auto& [line, accepted] :
         {std::pair{objects(maximumJsonDepth + 1, "{}"), true},
          std::pair{objects(maximumJsonDepth + 1, R"({"b":1})"), false},
          std::pair{objects(maximumJsonDepth, R"({"b":1})"), true}}) {
        EXPECT_EQ(parseMessageWithNlohmann(line).has_value(), accepted);
        EXPECT_TRUE(sameJson(parseMessage(line), parseMessageWithNlohmann(line)));
    }
}

// Values whose compact text must be dump()'s, byte for byte.
std::vector<json> writtenValues() {
    std::vector<json> values = {
        "",
        "quote \" backslash \\ slash / controls \b\f\n\r\t\x01\x1F\x7F",
        "\u00E9 \u2713 \U0001F600 \u2028",
        "bad \xFF byte",
        "cut \xE2\x9C",
        "overlong \xC0\xAF and surrogate \xED\xA0\x80",
        json{{"\xFFkey", 1}, {"key\n", "value\""}},
        std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<std::int64_t>::max(),
        std::numeric_limits<std::uint64_t>::max(),
        0u,
        std::int64_t{0},
        -1,
        0.1,
        -0.0,
        1.0,
        1e300,
        5e-324,
        123456789.0,
        std::nan(""),
        std::numeric_limits<double>::infinity(),
        true,
        false,
        nullptr,
        json::object(),
        json::array(),
        json{{"content", json::array({{{"type", "text"}, {"text", "a\nb"}}})}, {"isError", true}},
        json::array({1, json::array({2, json::object()}), "x"}),
        json::binary({1, 2, 3}),
    };
    // Every byte, alone and at each offset of a run that spans several
    // 16-byte blocks.
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        values.emplace_back(one);
        for (std::size_t at = 0; at <= 40; ++at)
            values.emplace_back(std::string(at, 'a') + one + std::string(40 - at, 'b'));
    }
    std::string prose;
    while (prose.size() < 100'000)
        prose += "The quick brown fox \"jumps\" over the lazy dog \\ " +
                 std::to_string(prose.size()) + ".\n";
    values.emplace_back(prose);
    return values;
}

TEST(MCPCompactJson, writesTheBytesDumpWrites) {
    for (const auto& value : writtenValues()) {
        const auto expected = value.dump(-1, ' ', false, json::error_handler_t::replace);
        EXPECT_EQ(compactJsonText(value), expected) << expected.substr(0, 80);
    }
}

TEST(MCPCompactJson, responsesAreTheEnvelopesDump) {
    for (const auto& payload : writtenValues()) {
        for (const auto& id :
             {std::optional<json>(), std::optional<json>(json(7)),
              std::optional<json>(json("abc\x01")), std::optional<json>(json(nullptr))}) {
            json envelope = {{"jsonrpc", "2.0"}, {"result", payload}};
            if (id) envelope["id"] = *id;
            EXPECT_EQ(responseEnvelope(id, "result", payload),
                      envelope.dump(-1, ' ', false, json::error_handler_t::replace));
        }
    }
}

}  // namespace
}  // namespace qivra::mcp
