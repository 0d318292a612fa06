#include "coach-agent/MacGuideRequest.h"

#include <gtest/gtest.h>

#include "coach-agent/CoachAgentSettings.h"

namespace qivra {
namespace {

using Kind = MacGuideRequestKind;

TEST(MacGuideRequestTest, FixedPhrasesDecideTheKindInGroupOrder) {
    const std::vector<std::pair<std::string, std::optional<Kind>>> table{
        {"How do I grant Accessibility permission?", Kind::accessibilityPermission},
        {"Do I need screen recording too?", Kind::screenRecording},
        {"Set up verbal Zov Eziva", Kind::verbalGuideSetup},
        {"Help me set up speech input", Kind::speechInputSetup},  // before "help me"
        {"  Click this!  ", Kind::clickPointedControl},
        {"click what I'm pointing at", Kind::clickPointedControl},
        // A typographic apostrophe matches no phrase.
        {"click what I\u2019m pointing at", std::nullopt},
        {"Save Zov Eziva session as shortcut draft", Kind::saveGuideTrace},
        {"What is this?", Kind::explainPointedControl},
        {"what. is this", Kind::explainPointedControl},
        {"Can you help me?", Kind::explainPointedControl},
        {"HELP ME WITH THIS", Kind::explainPointedControl},
        {"What app am I pointing at?", Kind::explainPointedControl},
        {"Explain this setting", std::nullopt},
        // Other phrases count anywhere, inside longer words too.
        {"I need help meeting a deadline", Kind::explainPointedControl},
        {"why won't my push to talk work", Kind::speechInputSetup},
        // A click phrase only as the opening words, after polite ones at most:
        // asking about a click never clicks.
        {"Please click this", Kind::clickPointedControl},
        {"Could you, please, press this button?", Kind::clickPointedControl},
        {"click it for me", Kind::clickPointedControl},
        {"Should I click this?", std::nullopt},
        {"Don't click this", std::nullopt},
        {"what happens if I tap this", std::nullopt},
        {"Click thistle", std::nullopt},
        {"pleaseclick this", std::nullopt},
        {"Help me click this", Kind::explainPointedControl},
        {"Before I click this, what is this?", Kind::explainPointedControl},
        {"", std::nullopt},
        {"\xff\xfe?.", std::nullopt},
    };
    for (const auto& [request, kind] : table)
        EXPECT_EQ(classifyMacGuideRequest(request), kind) << request;
}

TEST(CoachAgentSettingsTest, OnlyAStoredTrueSwitchesTheAgentOn) {
    platform::InMemoryUserDefaults defaults;
    CoachAgentSettings settings(defaults);
    EXPECT_FALSE(settings.isEnabled());
    for (const auto& stored : {nlohmann::json("true"), nlohmann::json(1), nlohmann::json(false)}) {
        defaults.setValue(CoachAgentSettings::userDefaultsKey, stored);
        EXPECT_FALSE(settings.isEnabled()) << stored;
    }
    settings.setEnabled(true);
    EXPECT_TRUE(settings.isEnabled());
    EXPECT_EQ(defaults.value("qivra.macGuideAgent.enabled"), nlohmann::json(true));
}

}  // namespace
}  // namespace qivra
