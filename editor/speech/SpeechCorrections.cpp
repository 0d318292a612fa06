#include "editor/speech/SpeechCorrections.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <optional>

#include "platform/text/Trim.h"

namespace qivra::editor {

const std::vector<SpeechCorrection>& builtInSpeechCorrections() {
    static const std::vector<SpeechCorrection> table{
        {"qiv ra", "Qivra"},          {"qiv-ra", "Qivra"},
        {"keev ra", "Qivra"},         {"keevra", "Qivra"},
        {"kiv ra", "Qivra"},          {"cue vera", "Qivra"},
        {"tov ira", "Tovira"},        {"tov-ira", "Tovira"},
        {"toviera", "Tovira"},        {"mcp", "MCP"},
        {"qt qu ick", "QtQuick"},     {"cute quick", "QtQuick"},
        {"q t creator", "QtCreator"}, {"cute creator", "QtCreator"},
    };
    return table;
}

namespace {

// UTF-16 units that stay within the byte limit (at most three bytes each).
constexpr int32_t maximumUnits = int32_t(maximumCorrectedBytes / 3);

// Nothing when the result would pass the limit.
std::optional<icu::UnicodeString> replacedIgnoringCase(const icu::UnicodeString& text,
                                                       const icu::UnicodeString& pattern,
                                                       const icu::UnicodeString& replacement) {
    icu::UnicodeString out;
    const int32_t length = pattern.length();
    int32_t position = 0;
    int32_t copied = 0;
    while (position + length <= text.length()) {
        if (text.caseCompare(position, length, pattern, U_FOLD_CASE_DEFAULT) == 0) {
            out.append(text, copied, position - copied).append(replacement);
            if (out.length() > maximumUnits) return std::nullopt;
            position += length;
            copied = position;
        } else {
            ++position;
        }
    }
    out.append(text, copied, text.length() - copied);
    if (out.length() > maximumUnits) return std::nullopt;
    return out;
}

}  // namespace

std::string applySpeechCorrections(const std::string& text,
                                   const std::vector<SpeechCorrection>& corrections) {
    icu::UnicodeString corrected = icu::UnicodeString::fromUTF8(text);
    for (const auto& [pattern, replacement] : corrections) {
        if (platform::trimmedWhitespace(pattern).empty()) continue;
        auto next = replacedIgnoringCase(corrected, icu::UnicodeString::fromUTF8(pattern),
                                         icu::UnicodeString::fromUTF8(replacement));
        if (!next) break;
        corrected = std::move(*next);
    }
    std::string out;
    corrected.toUTF8String(out);
    return out;
}

}  // namespace qivra::editor
