#pragma once

#include <string>
#include <string_view>

namespace tovira {

// A prompt and a reply length that fit the on-device model's context window.
// Counts are characters, estimated at three per token.
struct AppleOnDevicePromptFit {
    static constexpr int charactersPerToken = 3;
    static constexpr int minimumWindow = 512;
    static constexpr int minimumResponseTokens = 64;
    static constexpr int smallWindowResponseCap = 128;
    static constexpr int largestResponseCap = 1024;
    static constexpr int reservedTokens = 128;
    static constexpr int minimumBudgetBase = 328;
    static constexpr const char* shortenedNote =
        "\n\n[Prompt shortened to fit the on-device model.]";

    std::string prompt;
    int responseTokens = 0;

    static AppleOnDevicePromptFit fit(std::string_view prompt, int requestedMaxTokens,
                                      int contextTokenLimit);

    bool operator==(const AppleOnDevicePromptFit&) const = default;
};

}  // namespace tovira
