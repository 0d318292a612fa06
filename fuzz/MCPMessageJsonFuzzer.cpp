// The same bytes as one protocol message, read by simdjson and by nlohmann
// alone: where simdjson settles the message it must give nlohmann's value
// (same kinds, same numbers, same strings), the message reader must give
// nlohmann's outcome, and the compact writer must write what dump() writes,
// for the value read and for the bytes as one string (UTF-8 or not).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/protocol/CompactJsonText.h"
#include "engine/protocol/JsonRpcFraming.h"
#include "engine/protocol/SimdjsonParse.h"
#include "tests/support/SameJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qivra;
    using nlohmann::json;
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto reference = mcp::parseMessageWithNlohmann(line);
    const auto fast = mcp::parseWithSimdjson(line, mcp::maximumJsonDepth);
    if (fast && !testing::sameJson(fast, reference)) std::abort();
    if (!testing::sameJson(mcp::parseMessage(line), reference)) std::abort();
    const auto writesAsDump = [](const json& value) {
        return mcp::compactJsonText(value) ==
               value.dump(-1, ' ', false, json::error_handler_t::replace);
    };
    if (reference && !writesAsDump(*reference)) std::abort();
    if (!writesAsDump(json(std::string(line)))) std::abort();
    return 0;
}
