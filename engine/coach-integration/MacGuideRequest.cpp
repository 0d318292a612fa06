#include "engine/coach-integration/MacGuideRequest.h"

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
      "click it for me"}},
    {Kind::saveGuideTrace,
     {"save zov eziva session", "copy agent trace", "save as shortcut draft", "save agent trace"}},
    {Kind::explainPointedControl,
     {"help me with this", "what is this", "what is this setting", "what am i pointing at",
      "what app am i pointing at", "what is under my cursor", "help me"}},
}};

}  // namespace

std::optional<MacGuideRequestKind> classifyMacGuideRequest(std::string_view request) {
    std::string cleaned = platform::lowercased(request);
    std::erase_if(cleaned, [](char c) { return c == '?' || c == '.'; });
    cleaned = platform::trimmedWhitespace(cleaned);
    for (const auto& group : groups)
        if (std::any_of(group.phrases.begin(), group.phrases.end(), [&](std::string_view phrase) {
                return cleaned.find(phrase) != std::string::npos;
            }))
            return group.kind;
    return std::nullopt;
}

}  // namespace qivra
