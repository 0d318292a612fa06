#include <gtest/gtest.h>

#include <QMetaProperty>

#include "coach/core/UnsupportedOnDeviceRuntime.h"
#include "coach/views/CoachSettingsModel.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/HeldSecretStore.h"
#include "tests/support/TempFolder.h"

namespace tovira {
namespace {

using Provider = CoachConfig::Provider;
constexpr const char* sentinel = "sk-SENTINEL";

int rowOf(Provider provider) {
    const auto& all = CoachConfig::selectableProviders;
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
    EXPECT_EQ(model.providerRows().size(), 5);
    EXPECT_EQ(model.providerRows()[rowOf(Provider::anthropic)],
              QString::fromUtf8(menuLabel(Provider::anthropic)) + mark);
}

// Only providers that can run on Linux are offered; a stored on-device
// choice stays stored and selects no row.
TEST_F(CoachSettingsModelTest, OffersNoProviderThatCannotRunHere) {
    const QStringList rows = model.providerRows();
    EXPECT_EQ(rows, (QStringList{"OpenAI", "Anthropic", "Google Gemini", "Local (Ollama)",
                                 "Custom API"}));
    EXPECT_FALSE(rows.join(' ').contains(QStringLiteral("Apple")));
    settings.selectProvider(Provider::apple);
    EXPECT_EQ(model.providerIndex(), -1);
    EXPECT_EQ(settings.provider(), Provider::apple);
    model.chooseProvider(rowOf(Provider::gemini));
    EXPECT_EQ(model.providerIndex(), rowOf(Provider::gemini));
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
    for (const Provider provider : CoachConfig::selectableProviders) {
        settings.selectProvider(provider);
        const QString captions = model.keyCaption() + model.endpointCaption();
        EXPECT_FALSE(captions.contains(QStringLiteral("Keychain"))) << menuLabel(provider);
    }
    settings.selectProvider(Provider::openai);
    EXPECT_TRUE(model.keyCaption().contains(QStringLiteral("keyring")));
}

// The key read and written on a worker: what the form shows while the
// keyring is held, and once it answers or fails.
namespace platform = qivra::platform;

constexpr const char* service = "com.halvane.tovira";
const QString waiting = QStringLiteral("Waiting for the keyring\u2026");
const QString keySaved = QStringLiteral("Key saved \u2014 type a new key to replace it");

std::string account(Provider provider) {
    return "coach-api-key." + std::string(storageID(provider));
}

// Settings and their form over a keyring that holds every call until the
// test lets it go; the calls run on the loop's workers.
struct HeldKeyring {
    explicit HeldKeyring(std::map<Provider, std::string> keys) {
        for (const auto& [provider, key] : keys)
            secrets.store(service, account(provider), key);
        model = std::make_unique<CoachSettingsModel>(*settings, onDevice);
    }
    QString row(Provider provider) const { return model->providerRows().at(rowOf(provider)); }

    qivra::testing::TempFolder temp;
    platform::SimulatedSecretStore secrets;
    qivra::testing::HeldSecretStore held{secrets};
    platform::VirtualTimeLoop loop;
    std::unique_ptr<CoachSettingsStore> settings =
        std::make_unique<CoachSettingsStore>(held, temp / "coach", PlatformVersion{}, service,
                                             "coach-api-key", platform::Offload{loop, loop});
    UnsupportedOnDeviceRuntime onDevice;
    std::unique_ptr<CoachSettingsModel> model;
};

TEST(CoachKeyOnAWorker, TheFormWaitsForAHeldKeyringAndMarksTheRowsWhenItAnswers) {
    HeldKeyring f({{Provider::openai, "sk-open"}, {Provider::gemini, "sk-gem"}});
    f.held.waitForCall();  // the store was made while its first call is held
    EXPECT_EQ(f.settings->keyState(), CoachSettingsStore::KeyState::reading);
    EXPECT_EQ(f.model->keyPlaceholder(), waiting);
    EXPECT_FALSE(f.model->hasSavedKey());
    EXPECT_EQ(f.row(Provider::gemini), "Google Gemini") << "marked before the keyring answered";
    EXPECT_EQ(f.settings->config().apiKey, "");

    f.held.release();
    f.loop.runUntilIdle();
    EXPECT_EQ(f.settings->keyState(), CoachSettingsStore::KeyState::known);
    EXPECT_EQ(f.settings->config().apiKey, "sk-open");
    EXPECT_EQ(f.model->keyPlaceholder(), keySaved);
    EXPECT_TRUE(f.model->hasSavedKey());
    EXPECT_EQ(f.model->keyMessage(), "");
    EXPECT_EQ(f.row(Provider::gemini), QStringLiteral("Google Gemini  \u00b7  key saved"));
    EXPECT_EQ(f.row(Provider::anthropic), "Anthropic");
    EXPECT_EQ(f.row(Provider::openai), "OpenAI") << "the selected row is never marked";
}

// A key typed and a provider picked while the first read is held: the typed
// key reaches the keyring after that read, the read's late answer changes
// nothing, and the new provider's key comes when its own read answers.
TEST(CoachKeyOnAWorker, ASwitchWhileTheKeyringIsHeldReadsTheNewKeyAndKeepsTheTypedOne) {
    HeldKeyring f({{Provider::openai, "sk-old"}, {Provider::anthropic, "sk-ant"}});
    f.held.waitForCall();
    f.model->setDraftKey(QStringLiteral(" sk-typed "));
    f.model->chooseProvider(rowOf(Provider::anthropic));
    EXPECT_EQ(f.settings->provider(), Provider::anthropic);
    EXPECT_EQ(f.model->sectionTitle(), "Anthropic");
    EXPECT_EQ(f.model->keyPlaceholder(), waiting);
    EXPECT_TRUE(f.model->draftKey().isEmpty());

    f.held.release();
    f.loop.runUntilIdle();
    EXPECT_EQ(f.secrets.item(service, account(Provider::openai)), "sk-typed");
    EXPECT_EQ(f.settings->config().apiKey, "sk-ant");
    EXPECT_EQ(f.model->keyPlaceholder(), keySaved);
    EXPECT_EQ(f.row(Provider::openai), QStringLiteral("OpenAI  \u00b7  key saved"));

    f.model->chooseProvider(rowOf(Provider::openai));
    f.loop.runUntilIdle();
    EXPECT_EQ(f.settings->config().apiKey, "sk-typed");
}

TEST(CoachKeyOnAWorker, AKeySavedWhileTheKeyringIsHeldIsNotUndoneByTheLateRead) {
    HeldKeyring f({{Provider::openai, "sk-old"}});
    f.held.waitForCall();
    f.model->setDraftKey(QStringLiteral("sk-typed"));
    f.model->saveKey();
    EXPECT_EQ(f.model->keyPlaceholder(), keySaved);
    f.held.release();
    f.loop.runUntilIdle();
    EXPECT_EQ(f.settings->config().apiKey, "sk-typed");
    EXPECT_EQ(f.secrets.item(service, account(Provider::openai)), "sk-typed");
}

// The rows' first reads answer after a key typed meanwhile was written:
// the row shows what the keyring holds in the end.
TEST(CoachKeyOnAWorker, ARowIsMarkedForAKeyWrittenWhileItsFirstReadWasHeld) {
    HeldKeyring f({{Provider::openai, "sk-open"}});
    f.held.waitForCall();
    f.model->chooseProvider(rowOf(Provider::anthropic));
    f.model->setDraftKey(QStringLiteral("sk-ant"));
    f.model->chooseProvider(rowOf(Provider::openai));
    f.held.release();
    f.loop.runUntilIdle();
    EXPECT_EQ(f.secrets.item(service, account(Provider::anthropic)), "sk-ant");
    EXPECT_EQ(f.row(Provider::anthropic), QStringLiteral("Anthropic  \u00b7  key saved"));
    EXPECT_EQ(f.settings->config().apiKey, "sk-open");
}

TEST(CoachKeyOnAWorker, AFailingKeyringSaysWhichCallFailed) {
    const std::string why = platform::SimulatedSecretStore::failureMessage;
    struct Row {
        const char* step;
        bool failsAtStart;
        std::function<void(CoachSettingsModel&)> act;
        std::string message;
        bool saved;
        std::optional<std::string> stored;
    };
    const std::vector<Row> table{
        {"reading", true, [](CoachSettingsModel&) {}, "The keyring did not answer: " + why, false,
         "sk-old"},
        {"keeping", false,
         [](CoachSettingsModel& model) {
             model.setDraftKey(QStringLiteral("sk-new"));
             model.saveKey();
         },
         "The keyring could not keep the key: " + why, true, "sk-old"},
        {"keeping the key of the provider left", false,
         [](CoachSettingsModel& model) {
             model.setDraftKey(QStringLiteral("sk-new"));
             model.chooseProvider(rowOf(Provider::local));
         },
         "The keyring could not keep the OpenAI key: " + why, true, "sk-old"},
        {"deleting", false, [](CoachSettingsModel& model) { model.clearKey(); },
         "The keyring could not delete the key; it is still saved.", true, "sk-old"},
    };
    for (const auto& row : table) {
        HeldKeyring f({{Provider::openai, "sk-old"}});
        f.secrets.setFailing(row.failsAtStart);
        f.held.release();
        f.loop.runUntilIdle();
        f.secrets.setFailing(true);
        row.act(*f.model);
        f.loop.runUntilIdle();
        EXPECT_EQ(f.model->keyMessage().toStdString(), row.message) << row.step;
        EXPECT_EQ(f.model->hasSavedKey(), row.saved) << row.step;
        f.secrets.setFailing(false);
        EXPECT_EQ(f.secrets.item(service, account(Provider::openai)), row.stored) << row.step;
    }

    // Showing the form again reads a key that could not be read.
    HeldKeyring f({{Provider::openai, "sk-old"}});
    f.secrets.setFailing(true);
    f.held.release();
    f.loop.runUntilIdle();
    EXPECT_EQ(f.settings->keyState(), CoachSettingsStore::KeyState::failed);
    f.secrets.setFailing(false);
    f.model->loadFromStore();
    EXPECT_EQ(f.model->keyPlaceholder(), waiting);
    f.loop.runUntilIdle();
    EXPECT_EQ(f.model->keyMessage(), "");
    EXPECT_EQ(f.model->keyPlaceholder(), keySaved);
}

// The form closed, or the whole store gone, before the keyring answered.
TEST(CoachKeyOnAWorker, AnAnswerForAClosedFormOrAGoneStoreIsDropped) {
    HeldKeyring closed({{Provider::openai, "sk-open"}});
    closed.held.waitForCall();
    closed.model.reset();
    closed.held.release();
    closed.loop.runUntilIdle();
    EXPECT_EQ(closed.settings->config().apiKey, "sk-open");

    HeldKeyring gone({{Provider::openai, "sk-open"}});
    gone.held.waitForCall();
    int told = 0;
    gone.settings->whenKeyRead([&told] { ++told; });
    gone.model.reset();
    gone.settings.reset();
    gone.held.release();
    gone.loop.runUntilIdle();
    EXPECT_EQ(told, 0);
}

}  // namespace
}  // namespace tovira
