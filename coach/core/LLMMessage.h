#pragma once

#include <string>

namespace tovira {

// One message sent to a language model. Roles are "system", "user" and
// "assistant"; the dialects treat only "system" and "assistant" specially.
struct LLMMessage {
    std::string role;
    std::string content;
    bool operator==(const LLMMessage&) const = default;
};

}  // namespace tovira
