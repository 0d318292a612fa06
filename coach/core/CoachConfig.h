#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "coach/core/OnDeviceModelRuntime.h"

namespace tovira {

// Which language-model provider the coach talks to, and how.
struct CoachConfig {
    enum class Provider { apple, openai, anthropic, gemini, local, custom };

    struct KnownModel {
        std::string id;     // sent to the provider
        std::string label;  // shown in the preset picker
        bool operator==(const KnownModel&) const = default;
    };

    Provider provider = Provider::openai;
    std::string apiKey;  // empty for providers that need none
    std::string model;   // as typed or picked; may be empty
    std::string customEndpoint;
    double temperature = 0.3;
    int maxTokens = 4096;

    bool operator==(const CoachConfig&) const = default;

    // The model to send: the trimmed model, else the provider's default.
    std::string resolvedModel() const;

    // The configuration of a fresh installation on a system of `version`
    // (the on-device runtime's platformVersion()).
    static CoachConfig defaultConfig(PlatformVersion version);
    // apple from version 26.0 on, else openai.
    static Provider preferredDefaultProvider(PlatformVersion version);

    static const std::array<Provider, 6> allCases;
    // The providers offered for choice: those that can run on Linux. A stored
    // on-device choice is still read, and refused when used.
    static const std::array<Provider, 5> selectableProviders;
    // The presets per provider; the first is the provider's default model.
    static const std::vector<KnownModel>& knownModels(Provider provider);
    static std::string defaultModel(Provider provider);
    static std::string modelExample(Provider provider);
    static std::string modelFieldLabel(Provider provider);
    static bool usesOpenAIFormat(Provider provider);
    static bool isKeylessProvider(Provider provider);
};

// The display name, which is also the JSON form ("Apple (On-Device)", ...).
std::string_view rawValue(CoachConfig::Provider provider);
// nullopt for a text that is not one of the six raw values.
std::optional<CoachConfig::Provider> providerFromRawValue(std::string_view raw);
// The stable key in the settings file and keyring account names.
std::string_view storageID(CoachConfig::Provider provider);
std::string_view shortName(CoachConfig::Provider provider);
std::string_view menuLabel(CoachConfig::Provider provider);

void to_json(nlohmann::json& json, CoachConfig::Provider provider);
void from_json(const nlohmann::json& json, CoachConfig::Provider& provider);

}  // namespace tovira
