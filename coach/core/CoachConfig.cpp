#include "coach/core/CoachConfig.h"

#include <map>

#include "coach/core/CoachJson.h"
#include "coach/core/CoachText.h"

namespace tovira {

using Provider = CoachConfig::Provider;

namespace {

struct ProviderNames {
    Provider provider;
    std::string_view rawValue, storageID, shortName, menuLabel, modelExample;
};

constexpr ProviderNames providerNames[] = {
    {Provider::apple, "Apple (On-Device)", "apple", "Apple",
     "Apple Intelligence (on-device, no key)", "system-default"},
    {Provider::openai, "OpenAI", "openai", "OpenAI", "OpenAI", "gpt-4o-mini"},
    {Provider::anthropic, "Anthropic", "anthropic", "Anthropic", "Anthropic",
     "claude-sonnet-4-20250514"},
    {Provider::gemini, "Google Gemini", "gemini", "Gemini", "Google Gemini", "gemini-2.0-flash"},
    {Provider::local, "Local (Ollama)", "local", "Local", "Local (Ollama)", "llama3"},
    {Provider::custom, "Custom API", "custom", "Custom", "Custom API", "your-model-id"},
};

const ProviderNames& namesOf(Provider provider) {
    return providerNames[static_cast<std::size_t>(provider)];
}

constexpr std::pair<Provider, std::string_view> rawValues[] = {
    {Provider::apple, "Apple (On-Device)"}, {Provider::openai, "OpenAI"},
    {Provider::anthropic, "Anthropic"},     {Provider::gemini, "Google Gemini"},
    {Provider::local, "Local (Ollama)"},    {Provider::custom, "Custom API"}};

constexpr const char* fallbackModel = "gpt-4o-mini";

}  // namespace

const std::array<Provider, 6> CoachConfig::allCases = {Provider::apple,     Provider::openai,
                                                       Provider::anthropic, Provider::gemini,
                                                       Provider::local,     Provider::custom};

const std::array<Provider, 5> CoachConfig::selectableProviders = {
    Provider::openai, Provider::anthropic, Provider::gemini, Provider::local, Provider::custom};

std::string_view rawValue(Provider provider) {
    return namesOf(provider).rawValue;
}
std::string_view storageID(Provider provider) {
    return namesOf(provider).storageID;
}
std::string_view shortName(Provider provider) {
    return namesOf(provider).shortName;
}
std::string_view menuLabel(Provider provider) {
    return namesOf(provider).menuLabel;
}

std::optional<Provider> providerFromRawValue(std::string_view raw) {
    return enumFromRaw(raw, rawValues);
}

void to_json(nlohmann::json& j, Provider provider) {
    j = rawValue(provider);
}
void from_json(const nlohmann::json& j, Provider& provider) {
    provider = decodeEnum(j, rawValues);
}

const std::vector<CoachConfig::KnownModel>& CoachConfig::knownModels(Provider provider) {
    static const std::map<Provider, std::vector<KnownModel>> table = {
        {Provider::apple,
         {{"system-default", "Apple Intelligence (on-device)"},
          {"content-tagging", "Content Tagging"}}},
        {Provider::openai,
         {{"gpt-4o-mini", "GPT-4o mini (fast, cheap)"},
          {"gpt-4o", "GPT-4o (balanced)"},
          {"gpt-4.1", "GPT-4.1 (advanced)"},
          {"o3-mini", "o3-mini (reasoning)"}}},
        {Provider::anthropic,
         {{"claude-sonnet-4-20250514", "Claude Sonnet 4 (balanced)"},
          {"claude-3-5-haiku-20241022", "Claude 3.5 Haiku (fast, cheap)"}}},
        {Provider::gemini,
         {{"gemini-2.0-flash", "Gemini 2.0 Flash (fast)"},
          {"gemini-2.0-flash-lite", "Gemini 2.0 Flash-Lite (cheap)"},
          {"gemini-1.5-pro", "Gemini 1.5 Pro (advanced)"}}},
        {Provider::local,
         {{"gemma3:4b", "Gemma 3 4B (lightweight, vision)"},
          {"gemma3:12b", "Gemma 3 12B (balanced)"},
          {"llama3", "Llama 3"},
          {"mistral", "Mistral"}}},
        {Provider::custom,
         {{"gpt-4o-mini", "Example: gpt-4o-mini"},
          {"gemini-2.0-flash", "Example: gemini-2.0-flash"}}},
    };
    static const std::vector<KnownModel> none;
    auto found = table.find(provider);
    return found == table.end() ? none : found->second;
}

std::string CoachConfig::defaultModel(Provider provider) {
    const auto& presets = knownModels(provider);
    return presets.empty() ? fallbackModel : presets.front().id;
}

std::string CoachConfig::modelExample(Provider provider) {
    return std::string(namesOf(provider).modelExample);
}

std::string CoachConfig::modelFieldLabel(Provider provider) {
    return "Model ID (e.g. " + modelExample(provider) + ")";
}

bool CoachConfig::usesOpenAIFormat(Provider provider) {
    return provider == Provider::openai || provider == Provider::custom;
}

bool CoachConfig::isKeylessProvider(Provider provider) {
    return provider == Provider::apple || provider == Provider::local;
}

Provider CoachConfig::preferredDefaultProvider(PlatformVersion version) {
    return version >= onDeviceFrameworkVersion ? Provider::apple : Provider::openai;
}

CoachConfig CoachConfig::defaultConfig(PlatformVersion version) {
    CoachConfig config;
    config.provider = preferredDefaultProvider(version);
    config.model = defaultModel(config.provider);
    config.temperature = 0.3;
    config.maxTokens = 4096;
    return config;
}

std::string CoachConfig::resolvedModel() const {
    std::string trimmedModel = trimmedWhitespace(model);
    return trimmedModel.empty() ? defaultModel(provider) : trimmedModel;
}

}  // namespace tovira
