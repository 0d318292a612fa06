#include "platform/keyboard/TextTyping.h"

#include "platform/text/Graphemes.h"

namespace qivra::platform {

TypedText typeCharacters(KeySynth& keys, const std::string& text, Duration delay, Sleeper& sleeper,
                         std::stop_token stop) {
    const auto source = KeySourceState::privateState;
    const auto bounds = graphemeBoundaries(text);
    keys.expectText(text);
    TypedText outcome;
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        const std::string character = text.substr(bounds[i], bounds[i + 1] - bounds[i]);
        auto typed = keys.post({source, 0, true, 0, character});
        if (typed) typed = keys.post({source, 0, false, 0, character});
        if (!typed && !outcome.missed) outcome.missed = std::move(typed);
        // A stop cuts typing where it is, rather than typing the rest at once.
        if (delay > Duration::zero() && i + 2 < bounds.size() && !sleeper.sleepFor(delay, stop)) {
            outcome.stopped = true;
            break;
        }
    }
    return outcome;
}

}  // namespace qivra::platform
