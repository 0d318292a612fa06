#include <gtest/gtest.h>

#include "coach/core/CoachConfig.h"
#include "coach/core/UnsupportedOnDeviceRuntime.h"

namespace tovira {
namespace {

using Provider = CoachConfig::Provider;

TEST(CoachConfig, ResolvedModelTrimsOrFallsBackToTheProviderDefault) {
    CoachConfig config;
    config.model = "  gpt-4o \n";
    EXPECT_EQ(config.resolvedModel(), "gpt-4o");
    config.provider = Provider::anthropic;
    config.model = "   ";
    EXPECT_EQ(config.resolvedModel(), "claude-sonnet-4-20250514");
}

TEST(CoachConfig, ProviderTables) {
    struct Row {
        Provider provider;
        const char *raw, *storage, *defaultModel, *example;
        bool openAIFormat, keyless;
    };
    const Row rows[] = {
        {Provider::apple, "Apple (On-Device)", "apple", "system-default", "system-default", false,
         true},
        {Provider::openai, "OpenAI", "openai", "gpt-4o-mini", "gpt-4o-mini", true, false},
        {Provider::anthropic, "Anthropic", "anthropic", "claude-sonnet-4-20250514",
         "claude-sonnet-4-20250514", false, false},
        {Provider::gemini, "Google Gemini", "gemini", "gemini-2.0-flash", "gemini-2.0-flash", false,
         false},
        {Provider::local, "Local (Ollama)", "local", "gemma3:4b", "llama3", false, true},
        {Provider::custom, "Custom API", "custom", "gpt-4o-mini", "your-model-id", true, false},
    };
    ASSERT_EQ(CoachConfig::allCases.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(CoachConfig::allCases[i], row.provider);
        EXPECT_EQ(rawValue(row.provider), row.raw);
        EXPECT_EQ(providerFromRawValue(row.raw), row.provider);
        EXPECT_EQ(storageID(row.provider), row.storage);
        EXPECT_EQ(CoachConfig::defaultModel(row.provider), row.defaultModel);
        EXPECT_EQ(CoachConfig::modelExample(row.provider), row.example);
        EXPECT_EQ(CoachConfig::usesOpenAIFormat(row.provider), row.openAIFormat);
        EXPECT_EQ(CoachConfig::isKeylessProvider(row.provider), row.keyless);
    }
    EXPECT_EQ(CoachConfig::modelFieldLabel(Provider::openai), "Model ID (e.g. gpt-4o-mini)");
    EXPECT_EQ(menuLabel(Provider::apple), "Apple Intelligence (on-device, no key)");
    EXPECT_EQ(shortName(Provider::gemini), "Gemini");
    EXPECT_EQ(CoachConfig::knownModels(Provider::openai).size(), 4u);
    EXPECT_EQ(CoachConfig::knownModels(Provider::local)[1].label, "Gemma 3 12B (balanced)");
}

TEST(CoachConfig, RawValueConstructorAcceptsOnlyDisplayNames) {
    EXPECT_EQ(providerFromRawValue("Google Gemini"), Provider::gemini);
    EXPECT_EQ(providerFromRawValue("gemini"), std::nullopt);
    EXPECT_EQ(providerFromRawValue("Gemini"), std::nullopt);
}

TEST(CoachConfig, DefaultDependsOnThePlatformVersion) {
    const auto before = CoachConfig::defaultConfig(PlatformVersion{15, 6});
    EXPECT_EQ(before.provider, Provider::openai);
    EXPECT_EQ(before.model, "gpt-4o-mini");
    const auto after = CoachConfig::defaultConfig(PlatformVersion{26, 0});
    EXPECT_EQ(after.provider, Provider::apple);
    EXPECT_EQ(after.model, "system-default");
    for (const auto& config : {before, after}) {
        EXPECT_EQ(config.temperature, 0.3);
        EXPECT_EQ(config.maxTokens, 4096);
        EXPECT_TRUE(config.apiKey.empty());
        EXPECT_TRUE(config.customEndpoint.empty());
    }
    // Linux has no on-device model.
    EXPECT_EQ(CoachConfig::defaultConfig(UnsupportedOnDeviceRuntime().platformVersion()).provider,
              Provider::openai);
}

TEST(CoachConfig, EqualityIncludesTheKey) {
    CoachConfig a, b;
    b.apiKey = "k";
    EXPECT_NE(a, b);
    b.apiKey.clear();
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace tovira
