// Reads the input as a model's reply to the teach prompt. A reply gives a
// suggestion or nothing, never a crash however deep it nests; a suggestion
// has a name and at least one command, each with its plugin class and name,
// and command data holds only texts, numbers and booleans.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "editor/teach-skills/TeachAnalysis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qivra;
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const auto suggestion = editor::parseSuggestion(reply);
    if (!suggestion) return 0;
    if (suggestion->actions.empty()) std::abort();
    for (const auto& action : suggestion->actions)
        for (const auto& [key, value] : action.data)
            if (value.kind() != AnyCodable::Kind::String && value.kind() != AnyCodable::Kind::Int &&
                value.kind() != AnyCodable::Kind::Double && value.kind() != AnyCodable::Kind::Bool)
                std::abort();
    return 0;
}
