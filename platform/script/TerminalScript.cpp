#include "platform/script/TerminalScript.h"

#include <string_view>

#include "platform/script/ScriptStrings.h"

namespace qivra::platform {

namespace {

constexpr std::string_view head =
    "tell application \"Terminal\"\n    activate\n    if (count of windows) is 0 then\n"
    "        do script \"";
constexpr std::string_view middle = "\"\n    else\n        do script \"";
constexpr std::string_view tail = "\" in front window\n    end if\nend tell";

}  // namespace

std::string terminalScript(const std::string& line) {
    const std::string e = scriptStringEscaped(line);
    return std::string(head) + e + std::string(middle) + e + std::string(tail);
}

std::optional<std::string> terminalScriptLine(const std::string& script) {
    std::string_view text(script);
    if (!text.starts_with(head) || !text.ends_with(tail)) return std::nullopt;
    text = text.substr(head.size(), text.size() - head.size() - tail.size());
    // Both literals are the same length, so the middle sits in the middle.
    if (text.size() < middle.size() || (text.size() - middle.size()) % 2 != 0) return std::nullopt;
    const std::size_t half = (text.size() - middle.size()) / 2;
    if (text.substr(half, middle.size()) != middle ||
        text.substr(0, half) != text.substr(half + middle.size()))
        return std::nullopt;
    return scriptStringUnescaped(text.substr(0, half));
}

}  // namespace qivra::platform
