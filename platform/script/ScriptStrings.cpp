#include "platform/script/ScriptStrings.h"

namespace qivra::platform {

std::string scriptStringEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out;
}

std::optional<std::string> scriptStringUnescaped(std::string_view literal) {
    std::string out;
    for (std::size_t at = 0; at < literal.size(); ++at) {
        char c = literal[at];
        if (c == '"') return std::nullopt;
        if (c == '\\') {
            if (++at == literal.size() || (literal[at] != '\\' && literal[at] != '"'))
                return std::nullopt;
            c = literal[at];
        }
        out += c;
    }
    return out;
}

}  // namespace qivra::platform
