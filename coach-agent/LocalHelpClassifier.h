#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qivra {

// What a help request asks for, when the product can answer it itself.
struct LocalHelpIntent {
    enum class Kind {
        createLaunchShortcut,  // payload: the application's name
        suggestHotkey,         // payload: the application's name
        guidedSetup,           // payload: the application's name
        explainArea,           // payload: the area key ("canvas")
        helpWithThis,
        describeProduct,
        firstShortcut,
    };
    Kind kind;
    std::string payload;
    bool operator==(const LocalHelpIntent&) const = default;
};

// Classifies a request by fixed phrases; nothing sends it to the model. Text
// quoted between “ and ” is not read. Pure.
std::optional<LocalHelpIntent> parseLocalHelpRequest(std::string_view text);

// The area key of the first area phrase `text` contains.
std::optional<std::string> areaKeyMentioned(std::string_view text);

// The application named after the first marker (in list order) found in
// `trimmed` ignoring case, in the case the user typed, without trailing
// punctuation or a closing "in Qivra"-style phrase; nothing when no marker
// gives a name.
std::optional<std::string> extractAppName(std::string_view trimmed,
                                          std::span<const std::string_view> markers);

// Where the first occurrence of ASCII `needle` in UTF-8 `text` begins and
// ends, letter case ignored: byte offsets of `text` itself (a folded letter
// such as the Kelvin sign may span more bytes than the letter it matches).
struct TextMatch {
    std::size_t begin;
    std::size_t end;
};
std::optional<TextMatch> findIgnoringCase(std::string_view text, std::string_view needle);

}  // namespace qivra
