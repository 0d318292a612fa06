#include "coach-agent/MacGuideRequest.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"

namespace qivra {

namespace {

using Kind = MacGuideRequestKind;

struct PhraseGroup {
    Kind kind;
    std::vector<std::string_view> phrases;
    // Acts on the user's screen: a phrase counts only as the request's
    // opening words (see `opensWith`).
    bool acts = false;
};

// Tested in this order: the speech group comes before the explain group, so
// "help me set up speech input" is a speech request.
const std::array<PhraseGroup, 7> groups{{
    {Kind::accessibilityPermission,
     {"accessibility permission", "grant accessibility", "accessibility access"}},
    {Kind::screenRecording,
     {"screen recording", "record screen", "see my screen", "screen capture"}},
    {Kind::verbalGuideSetup,
     {"set up verbal zov eziva", "set up verbal guide", "set up zov eziva", "speak under pointer",
      "hover and hear", "set up text to speech", "set up tts"}},
    {Kind::speechInputSetup,
     {"set up speech input", "set up speech recognition", "fix speech permissions", "talk to qivra",
      "talk to the coach", "push to talk"}},
    {Kind::clickPointedControl,
     {"click this", "click what i'm pointing at", "press this button", "tap this",
      "click it for me"},
     true},
    {Kind::saveGuideTrace,
     {"save zov eziva session", "copy agent trace", "save as shortcut draft", "save agent trace"}},
    {Kind::explainPointedControl,
     {"help me with this", "what is this", "what is this setting", "what am i pointing at",
      "what app am i pointing at", "what is under my cursor", "help me"}},
}};

bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           static_cast<unsigned char>(c) >= 0x80;
}

// A click phrase anywhere would press the control the user only asks
// about ("should I click this", "don't click this", "what happens if I
// tap this"): it counts when the request opens with it, after polite
// words at most, and ends there or before a non-letter.
bool opensWith(std::string_view request, std::string_view phrase) {
    static constexpr std::array<std::string_view, 4> politeWords{"please", "can you", "could you",
                                                                 "would you"};
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (const auto polite : politeWords)
            if (request.starts_with(polite) &&
                (request.size() == polite.size() || !isLetterOrDigit(request[polite.size()]))) {
                request.remove_prefix(polite.size());
                while (!request.empty() && (request.front() == ' ' || request.front() == ','))
                    request.remove_prefix(1);
                stripped = true;
            }
    }
    return request.starts_with(phrase) &&
           (request.size() == phrase.size() || !isLetterOrDigit(request[phrase.size()]));
}

}  // namespace

std::optional<MacGuideRequestKind> classifyMacGuideRequest(std::string_view request) {
    std::string cleaned = platform::lowercased(request);
    std::erase_if(cleaned, [](char c) { return c == '?' || c == '.'; });
    cleaned = platform::trimmedWhitespace(cleaned);
    for (const auto& group : groups)
        if (std::any_of(group.phrases.begin(), group.phrases.end(), [&](std::string_view phrase) {
                return group.acts ? opensWith(cleaned, phrase)
                                  : cleaned.find(phrase) != std::string::npos;
            }))
            return group.kind;
    return std::nullopt;
}

}  // namespace qivra
