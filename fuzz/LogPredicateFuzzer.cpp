// Arbitrary bytes: the first part as a log entry's fields, the rest as a
// predicate. Parsing answers a value or a message and never throws;
// evaluation of what parses never crashes (runaway patterns are cut short).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stop_token>
#include <string_view>
#include <variant>

#include "mcp/tools/LogPredicate.h"
#include "platform/text/RegularExpression.h"

using namespace qivra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::LogEntry entry;
    entry.level = size > 0 ? data[0] % 6 : 0;
    std::string* fields[] = {&entry.process, &entry.subsystem, &entry.category, &entry.message};
    for (auto* field : fields) {
        const auto cut = bytes.find('\x01');
        *field = std::string(bytes.substr(0, cut));
        bytes = cut == std::string_view::npos ? std::string_view() : bytes.substr(cut + 1);
    }
    auto parsed = mcp::LogPredicate::parse(bytes);
    if (auto* message = std::get_if<std::string>(&parsed)) {
        if (message->empty()) std::abort();
        return 0;
    }
    std::stop_source stop;
    stop.request_stop();  // a pattern that must backtrack ends at once
    try {
        std::get<mcp::LogPredicate>(parsed).matches(entry, stop.get_token());
    } catch (const platform::RegexStopped&) {
    } catch (const platform::RegexFailed&) {
    }
    return 0;
}
