#pragma once

#include <memory>
#include <string>
#include <vector>

#include "coach/core/AppleOnDeviceRouting.h"
#include "coach/core/CoachConfig.h"
#include "coach/core/LLMMessage.h"
#include "coach/core/OnDeviceModelRuntime.h"

namespace tovira {

// Answers a conversation with the on-device model: routes the configured
// model, flattens the chat into one prompt, fits it into the context window
// and retries once with a much shorter prompt when the window is exceeded.
class AppleFoundationModelClient {
public:
    static constexpr int contextTokenLimit = 4096;
    static constexpr std::size_t retryPromptCharacters = 1500;
    static constexpr int retryResponseTokens = 256;
    static constexpr const char* exceededWindowMessage =
        "Exceeded the on-device model context window. Ask a shorter question, or switch Coach "
        "to OpenAI, Anthropic, or Gemini.";

    explicit AppleFoundationModelClient(OnDeviceModelRuntime& runtime) : runtime_(runtime) {}

    // Only on a supported platform (LLMClient checks first). Throws
    // CoachLLMError, or passes on errors that are not the framework's.
    std::string complete(const std::vector<LLMMessage>& messages, const CoachConfig& config) const;

    bool isAvailable() const;
    static std::string availabilityMessage(OnDeviceAvailability availability);

    // The chat as one prompt: system and assistant turns labelled, turns
    // separated by a blank line.
    static std::string flatten(const std::vector<LLMMessage>& messages);
    // Temperature limited to 0...2; not a number counts as 0.
    static double clampedTemperature(double temperature);

private:
    std::shared_ptr<OnDeviceModel> modelFor(const AppleOnDeviceRoute& route) const;

    OnDeviceModelRuntime& runtime_;
};

}  // namespace tovira
