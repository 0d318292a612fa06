#include "coach-agent/LocalHelpClassifier.h"

#include <algorithm>
#include <array>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"

namespace qivra {

namespace {

using Phrases = std::span<const std::string_view>;

bool containsAny(std::string_view text, Phrases phrases) {
    return std::any_of(phrases.begin(), phrases.end(),
                       [text](std::string_view phrase) { return text.find(phrase) != text.npos; });
}

bool contains(std::string_view text, std::string_view phrase) {
    return text.find(phrase) != text.npos;
}

std::string withoutQuestionMarksAndFullStops(std::string_view lowered) {
    std::string out;
    for (const char c : lowered)
        if (c != '?' && c != '.') out += c;
    return platform::trimmedWhitespace(out);
}

// White space, then the punctuation ".,!?", trimmed from both ends.
std::string trimmedCandidate(std::string_view text) {
    std::string out = platform::trimmedWhitespace(text);
    const auto first = out.find_first_not_of(".,!?");
    if (first == std::string::npos) return "";
    const auto last = out.find_last_not_of(".,!?");
    return out.substr(first, last - first + 1);
}

// `text` without what it quotes between “ and ” (to the end when
// unclosed): quoted words, such as an error's, are not the request's own.
std::string withoutQuotedText(std::string_view text) {
    constexpr std::string_view open = "\u201C", close = "\u201D";
    std::string out;
    while (!text.empty()) {
        const auto start = text.find(open);
        out += text.substr(0, start);
        if (start == text.npos) break;
        const auto end = text.find(close, start + open.size());
        text.remove_prefix(end == text.npos ? text.size() : end + close.size());
    }
    return out;
}

constexpr std::array<std::string_view, 2> speechWords{"speech", "voice"};
constexpr std::array<std::string_view, 13> speechSetupPhrases{
    "set up",     "setup", "configure",  "enable",       "get started",   "how do",  "how to",
    "permission", "help",  "use speech", "using speech", "in this qivra", "in qivra"};
constexpr std::array<std::string_view, 7> firstShortcutPhrases{
    "how do i", "how to", "make", "create", "build", "get started", "first"};
constexpr std::array<std::string_view, 6> firstShortcutExclusions{
    " for ", " opening ", " launching ", " safari", " mail", " chrome"};
constexpr std::array<std::string_view, 15> productPhrases{
    "what is qivra",           "what does qivra do",
    "what is qivra pro",       "what does qivra pro do",
    "tell me what qivra",      "what can qivra do",
    "what is this app",        "what does this app do",
    "best thing about qivra",  "best about qivra",
    "why use qivra",           "why qivra",
    "what makes qivra",        "what is great about qivra",
    "what's great about qivra"};
constexpr std::array<std::string_view, 3> whatQuestionWords{" is ", " does ", " for "};
constexpr std::array<std::string_view, 12> areaSetupPhrases{
    "how do i set up",    "how to set up",    "how do i setup",       "how to setup",
    "how do i configure", "how to configure", "how do i use",         "how to use",
    "help me set up",     "help me setup",    "getting started with", "get started with"};
constexpr std::array<std::string_view, 3> guidePhrases{"guide me", "step by step",
                                                       "walk me through"};
constexpr std::array<std::string_view, 7> guideMarkers{
    " for ", " opening ", " launching ", " running ", " open ", " launch ", " run "};
constexpr std::array<std::string_view, 3> hotkeyPhrases{"best hotkey", "what hotkey",
                                                        "which hotkey"};
constexpr std::array<std::string_view, 10> hotkeyMarkers{
    " for opening ", " for launching ", " for running ", " opening ", " launching ",
    " running ",     " for ",           " open ",        " launch ",  " run "};
constexpr std::array<std::string_view, 11> helpWithThisTexts{"help",
                                                             "help me",
                                                             "help me with this",
                                                             "what is this",
                                                             "what is this?",
                                                             "what is this setting",
                                                             "what is this setting?",
                                                             "what does this do",
                                                             "what does this do?",
                                                             "explain this",
                                                             "explain this area"};
constexpr std::array<std::string_view, 3> createMarkers{" run ", " open ", " launch "};
constexpr std::array<std::string_view, 4> nameEndings{" in qivra", " in qivra pro", " in tovira",
                                                      " step by step"};

struct AreaPhrase {
    std::string_view phrase;
    std::string_view key;
};
constexpr std::array<AreaPhrase, 15> areaPhrases{{{"ai canvas", "canvas"},
                                                  {"canvas", "canvas"},
                                                  {"ai coach", "coach"},
                                                  {"teach mode", "teach"},
                                                  {"teach", "teach"},
                                                  {"shortcuts tab", "shortcuts"},
                                                  {"shortcuts", "shortcuts"},
                                                  {"menus tab", "menus"},
                                                  {"menus", "menus"},
                                                  {"palettes", "palettes"},
                                                  {"speech", "speech"},
                                                  {"voice control", "speech"},
                                                  {"voice", "speech"},
                                                  {"activity log", "log"},
                                                  {"security", "security"}}};

// The simple case fold of one code point, ASCII letters lowered.
UChar32 folded(UChar32 c) {
    return u_foldCase(c, U_FOLD_CASE_DEFAULT);
}

}  // namespace

std::optional<TextMatch> findIgnoringCase(std::string_view text, std::string_view needle) {
    if (needle.empty()) return TextMatch{0, 0};
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t start = 0; start < length;) {
        int32_t i = start;
        std::size_t matched = 0;
        while (matched < needle.size() && i < length) {
            UChar32 c;
            U8_NEXT(bytes, i, length, c);
            if (c < 0 || folded(c) != folded(static_cast<unsigned char>(needle[matched]))) break;
            ++matched;
        }
        if (matched == needle.size())
            return TextMatch{static_cast<std::size_t>(start), static_cast<std::size_t>(i)};
        U8_FWD_1(bytes, start, length);
    }
    return std::nullopt;
}

std::optional<std::string> areaKeyMentioned(std::string_view text) {
    for (const auto& [phrase, key] : areaPhrases)
        if (contains(text, phrase)) return std::string(key);
    return std::nullopt;
}

std::optional<std::string> extractAppName(std::string_view trimmed, Phrases markers) {
    for (const auto marker : markers) {
        const auto at = findIgnoringCase(trimmed, marker);
        if (!at) continue;
        std::string candidate = trimmedCandidate(trimmed.substr(at->end));
        for (const auto ending : nameEndings) {
            const auto cut = findIgnoringCase(candidate, ending);
            if (!cut) continue;
            candidate = trimmedCandidate(std::string_view(candidate).substr(0, cut->begin));
            break;
        }
        if (!candidate.empty()) return candidate;
    }
    return std::nullopt;
}

std::optional<LocalHelpIntent> parseLocalHelpRequest(std::string_view text) {
    using Kind = LocalHelpIntent::Kind;
    const std::string trimmed = platform::trimmedWhitespace(withoutQuotedText(text));
    const std::string lowered = platform::lowercased(trimmed);

    if (containsAny(lowered, speechWords) && containsAny(lowered, speechSetupPhrases))
        return LocalHelpIntent{Kind::explainArea, "speech"};
    if (contains(lowered, "shortcut") && containsAny(lowered, firstShortcutPhrases) &&
        !containsAny(lowered, firstShortcutExclusions))
        return LocalHelpIntent{Kind::firstShortcut, ""};
    const std::string bare = withoutQuestionMarksAndFullStops(lowered);
    if (containsAny(bare, productPhrases)) return LocalHelpIntent{Kind::describeProduct, ""};

    std::optional<std::string> area;
    if (contains(bare, "what") && containsAny(bare, whatQuestionWords))
        area = areaKeyMentioned(bare);
    else if (containsAny(lowered, areaSetupPhrases))
        area = areaKeyMentioned(lowered);
    if (area) return LocalHelpIntent{Kind::explainArea, *area};

    if (containsAny(lowered, guidePhrases))
        if (auto name = extractAppName(trimmed, guideMarkers))
            return LocalHelpIntent{Kind::guidedSetup, *name};
    if (containsAny(lowered, hotkeyPhrases))
        if (auto name = extractAppName(trimmed, hotkeyMarkers))
            return LocalHelpIntent{Kind::suggestHotkey, *name};
    if (std::find(helpWithThisTexts.begin(), helpWithThisTexts.end(), lowered) !=
        helpWithThisTexts.end())
        return LocalHelpIntent{Kind::helpWithThis, ""};
    if (contains(lowered, "shortcut") || contains(lowered, "hotkey"))
        if (auto name = extractAppName(trimmed, createMarkers))
            return LocalHelpIntent{Kind::createLaunchShortcut, *name};
    return std::nullopt;
}

}  // namespace qivra
