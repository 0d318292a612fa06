#include <gtest/gtest.h>

#include <QMetaProperty>

#include "coach/core/UnsupportedOnDeviceRuntime.h"
#include "coach/views/CoachSettingsModel.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "tests/support/TempFolder.h"

namespace tovira {
namespace {

using Provider = CoachConfig::Provider;
constexpr const char* sentinel = "sk-SENTINEL";

int rowOf(Provider provider) {
    const auto& all = CoachConfig::selectableProviders();
    return static_cast<int>(std::find(all.begin(), all.end(), provider) - all.begin());
}

class CoachSettingsModelTest : public ::testing::Test {
protected:
    CoachSettingsModelTest() { settings.selectProvider(Provider::openai); }

    // Every text the form shows, for the sentinel check.
    std::string everyText() const {
        std::string text;
        const QMetaObject* meta = model.metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QVariant value = meta->property(i).read(&model);
            text += value.toStringList().join(QLatin1Char('\n')).toStdString() + "\n";
            text += value.toString().toStdString() + "\n";
        }
        return text;
    }

    qivra::testing::TempFolder temp;
    qivra::platform::SimulatedSecretStore secrets;
    CoachSettingsStore settings{secrets, temp / "coach", PlatformVersion{}, "com.halvane.tovira",
                                "coach-api-key"};
    UnsupportedOnDeviceRuntime onDevice;
    CoachSettingsModel model{settings, onDevice};
};

TEST_F(CoachSettingsModelTest, TheKeyIsWriteOnlyAndOnlyClearDeletesIt) {
    model.loadFromStore();
    EXPECT_FALSE(model.hasSavedKey());
    EXPECT_EQ(model.keyPlaceholder(), QStringLiteral("Paste your API key here"));

    model.setDraftKey(QString::fromLatin1(sentinel));
    model.saveKey();
    EXPECT_TRUE(settings.hasSavedKey(Provider::openai));
    EXPECT_EQ(settings.storedKey(Provider::openai), sentinel);
    EXPECT_TRUE(model.draftKey().isEmpty()) << "the saved key never comes back into the field";
    EXPECT_EQ(model.keyPlaceholder(),
              QStringLiteral("Key saved \u2014 type a new key to replace it"));

    // Showing the form again, revealing, a blank Save and a blank switch keep the key.
    model.loadFromStore();
    model.setShowKey(true);
    EXPECT_TRUE(model.draftKey().isEmpty());
    for (const QString& blank : {QString(), QStringLiteral("  \n\t")}) {
        model.setDraftKey(blank);
        model.saveKey();
        model.left();
        EXPECT_EQ(settings.storedKey(Provider::openai), sentinel);
    }
    model.chooseProvider(rowOf(Provider::anthropic));
    model.chooseProvider(rowOf(Provider::openai));
    EXPECT_EQ(settings.storedKey(Provider::openai), sentinel);
    EXPECT_EQ(everyText().find(sentinel), std::string::npos) << everyText();

    model.clearKey();
    EXPECT_FALSE(model.hasSavedKey());
    EXPECT_FALSE(settings.hasSavedKey(Provider::openai));
    EXPECT_EQ(model.keyPlaceholder(), QStringLiteral("Paste your API key here"));
}

TEST_F(CoachSettingsModelTest, ATypedKeyIsStoredForTheProviderLeftOrOnLeaving) {
    struct Case {
        const char* name;
        std::function<void(CoachSettingsModel&)> commit;
        Provider selectedAfter;
    };
    const Case cases[] = {
        {"switch", [](CoachSettingsModel& m) { m.chooseProvider(rowOf(Provider::gemini)); },
         Provider::gemini},
        {"same provider", [](CoachSettingsModel& m) { m.chooseProvider(rowOf(Provider::openai)); },
         Provider::openai},
        {"leaving", [](CoachSettingsModel& m) { m.left(); }, Provider::openai},
    };
    for (const auto& c : cases) {
        settings.selectProvider(Provider::openai);
        model.clearKey();
        model.useCustomModelID();
        model.setDraftKey(QStringLiteral(" sk-typed "));
        c.commit(model);
        EXPECT_EQ(settings.storedKey(Provider::openai), "sk-typed") << c.name;
        EXPECT_EQ(settings.provider(), c.selectedAfter) << c.name;
        EXPECT_TRUE(model.draftKey().isEmpty()) << c.name;
        if (std::string(c.name) != "leaving") {
            EXPECT_FALSE(model.useCustomModel()) << c.name;
        }
    }
}

TEST_F(CoachSettingsModelTest, OnlyAnotherKeyedProviderWithAStoredKeyIsMarked) {
    for (const Provider keyed : {Provider::openai, Provider::anthropic, Provider::custom}) {
        settings.selectProvider(keyed);
        settings.setApiKey("sk-x");
    }
    settings.selectProvider(Provider::openai);
    const QString mark = QString::fromUtf8(CoachSettingsModel::keySavedMark);
    struct Case {
        Provider provider;
        bool marked;
    };
    const Case cases[] = {
        {Provider::apple, false},  {Provider::openai, false}, {Provider::anthropic, true},
        {Provider::gemini, false}, {Provider::local, false},  {Provider::custom, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model.providerRowLabel(c.provider).endsWith(mark), c.marked)
            << menuLabel(c.provider);
    EXPECT_EQ(model.providerRows().size(), 6);
    EXPECT_EQ(model.providerRows()[rowOf(Provider::anthropic)],
              QString::fromUtf8(menuLabel(Provider::anthropic)) + mark);
}

TEST_F(CoachSettingsModelTest,
       AModelOutsideThePresetsOpensTheFreeFieldAndPresetsRestoresTheDefault) {
    settings.selectProvider(Provider::local);
    settings.setModel("my-own-model");
    model.loadFromStore();
    EXPECT_TRUE(model.useCustomModel());
    EXPECT_EQ(model.presetIndex(), -1);
    model.usePresets();
    EXPECT_EQ(settings.model(), "gemma3:4b");
    EXPECT_FALSE(model.useCustomModel());
    EXPECT_EQ(model.presetIndex(), 0);

    settings.setModel("");
    model.loadFromStore();
    EXPECT_FALSE(model.useCustomModel()) << "no model opens on the presets";
    EXPECT_EQ(model.detailsKind(), QStringLiteral("local"));
    EXPECT_EQ(model.endpointPlaceholder(), QStringLiteral("http://localhost:11434/api/chat"));
}

TEST_F(CoachSettingsModelTest, ResponseStyleStaysInItsRangeAndSteps) {
    const std::pair<double, double> temperatures[] = {{-1, 0}, {0.34, 0.3}, {0.36, 0.4}, {5, 1.2}};
    for (const auto& [given, stored] : temperatures) {
        model.setTemperature(given);
        EXPECT_DOUBLE_EQ(settings.temperature(), stored) << given;
    }
    EXPECT_EQ(model.temperatureText(), QStringLiteral("1.2"));
    const std::pair<int, int> tokens[] = {{0, 256}, {300, 256}, {400, 512}, {100000, 8192}};
    for (const auto& [given, stored] : tokens) {
        model.setMaxTokens(given);
        EXPECT_EQ(settings.maxTokens(), stored) << given;
    }
}

TEST_F(CoachSettingsModelTest, CaptionsSendALinuxUserToTheKeyring) {
    for (const Provider provider : CoachConfig::selectableProviders()) {
        settings.selectProvider(provider);
        const QString captions = model.keyCaption() + model.endpointCaption();
        EXPECT_FALSE(captions.contains(QStringLiteral("Keychain"))) << menuLabel(provider);
    }
    settings.selectProvider(Provider::openai);
    EXPECT_TRUE(model.keyCaption().contains(QStringLiteral("keyring")));
}

}  // namespace
}  // namespace tovira
