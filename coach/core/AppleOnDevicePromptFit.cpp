#include "coach/core/AppleOnDevicePromptFit.h"

#include <algorithm>

#include "coach/core/CoachText.h"

namespace tovira {

AppleOnDevicePromptFit AppleOnDevicePromptFit::fit(std::string_view prompt, int requestedMaxTokens,
                                                   int contextTokenLimit) {
    int window = 0;
    int replyCap = 0;
    if (contextTokenLimit < minimumWindow) {
        window = minimumWindow;
        replyCap = std::clamp(requestedMaxTokens, minimumResponseTokens, smallWindowResponseCap);
    } else {
        window = contextTokenLimit;
        replyCap = std::min(
            {std::max(requestedMaxTokens, minimumResponseTokens), window / 4, largestResponseCap});
    }
    const int budgetTokens = std::max(window - replyCap, minimumBudgetBase) - reservedTokens;
    const auto budgetCharacters = static_cast<std::size_t>(budgetTokens) * charactersPerToken;

    AppleOnDevicePromptFit result;
    std::size_t characters = graphemeCount(prompt);
    if (characters > budgetCharacters) {
        result.prompt = graphemePrefix(prompt, budgetCharacters) + shortenedNote;
        characters = graphemeCount(result.prompt);
    } else {
        result.prompt = std::string(prompt);
    }
    const int estimate = std::max(static_cast<int>((characters + 2) / charactersPerToken), 1);
    result.responseTokens =
        std::min(std::max(window - estimate - reservedTokens, minimumResponseTokens), replyCap);
    return result;
}

}  // namespace tovira
