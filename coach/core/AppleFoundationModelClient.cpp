#include "coach/core/AppleFoundationModelClient.h"

#include <algorithm>
#include <cmath>

#include "coach/core/AppleOnDevicePromptFit.h"
#include "coach/core/CoachLLMError.h"
#include "coach/core/CoachText.h"

namespace tovira {

std::string AppleFoundationModelClient::availabilityMessage(OnDeviceAvailability availability) {
    switch (availability) {
        case OnDeviceAvailability::available:
            return "Apple Intelligence is ready.";
        case OnDeviceAvailability::deviceNotEligible:
            return "This Mac cannot run Apple Intelligence. Use OpenAI, Anthropic, or Gemini in "
                   "Coach settings.";
        case OnDeviceAvailability::appleIntelligenceNotEnabled:
            return "Turn on Apple Intelligence in System Settings \u2192 Apple Intelligence & "
                   "Siri, then ask again.";
        case OnDeviceAvailability::modelNotReady:
            return "The on-device model is still downloading. Stay on Wi-Fi, wait until Apple "
                   "Intelligence finishes setup, then ask again.";
        case OnDeviceAvailability::otherReason:
            break;
    }
    return "Apple Intelligence is not ready. Enable it in System Settings, or choose another "
           "Coach provider.";
}

bool AppleFoundationModelClient::isAvailable() const {
    return runtime_.isPlatformSupported() &&
           runtime_.defaultModel()->availability() == OnDeviceAvailability::available;
}

std::string AppleFoundationModelClient::flatten(const std::vector<LLMMessage>& messages) {
    std::string prompt;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (i > 0) prompt += "\n\n";
        const auto& message = messages[i];
        if (message.role == "system") {
            prompt += "System instructions:\n";
        } else if (message.role == "assistant") {
            prompt += "Assistant:\n";
        }
        prompt += message.content;
    }
    return prompt;
}

double AppleFoundationModelClient::clampedTemperature(double temperature) {
    if (std::isnan(temperature)) return 0;
    return std::clamp(temperature, 0.0, 2.0);
}

std::shared_ptr<OnDeviceModel> AppleFoundationModelClient::modelFor(
    const AppleOnDeviceRoute& route) const {
    switch (route.kind) {
        case AppleOnDeviceRoute::Kind::general:
            return runtime_.defaultModel();
        case AppleOnDeviceRoute::Kind::contentTagging:
            return runtime_.contentTaggingModel();
        case AppleOnDeviceRoute::Kind::adapterFile:
            if (auto model = runtime_.adapterFileModel(route.value)) return model;
            throw CoachLLMError::serverError("Apple could not load the adapter file " +
                                             route.value + ".");
        case AppleOnDeviceRoute::Kind::adapterName:
            break;
    }
    if (auto model = runtime_.adapterModel(route.value)) return model;
    throw CoachLLMError::serverError(
        "Apple could not load the model " + route.value +
        ". Choose Apple Intelligence, Content Tagging, or a path to an adapter file.");
}

std::string AppleFoundationModelClient::complete(const std::vector<LLMMessage>& messages,
                                                 const CoachConfig& config) const {
    const auto model = modelFor(AppleOnDeviceRouting::route(config.resolvedModel()));
    if (const auto availability = model->availability();
        availability != OnDeviceAvailability::available) {
        throw CoachLLMError::serverError(availabilityMessage(availability));
    }
    const auto session = model->makeSession();
    auto optionsFor = [&](const AppleOnDevicePromptFit& fit) {
        return OnDeviceGenerationOptions{clampedTemperature(config.temperature),
                                         fit.responseTokens};
    };

    const auto fit =
        AppleOnDevicePromptFit::fit(flatten(messages), config.maxTokens, contextTokenLimit);
    try {
        return session->respond(fit.prompt, optionsFor(fit));
    } catch (const OnDeviceGenerationError& error) {
        if (!error.exceededContextWindowSize()) throw CoachLLMError::serverError(error.what());
    }
    const auto retry = AppleOnDevicePromptFit::fit(
        graphemePrefix(fit.prompt, retryPromptCharacters), retryResponseTokens, contextTokenLimit);
    try {
        return session->respond(retry.prompt, optionsFor(retry));
    } catch (...) {
        throw CoachLLMError::serverError(exceededWindowMessage);
    }
}

}  // namespace tovira
