#include "coach-agent/MacGuideRequest.h"

#include <gtest/gtest.h>

#include "coach-agent/CoachAgentSettings.h"

namespace qivra {
namespace {

using RequestKind = MacGuideRequestKind;

TEST(MacGuideRequestTest, FixedPhrasesDecideTheKindInGroupOrder) {
    const std::vector<std::pair<std::string, std::optional<RequestKind>>> table{
        {"How do I grant Accessibility permission?", RequestKind::accessibilityPermission},
        {"Do I need screen recording too?", RequestKind::screenRecording},
        {"Set up verbal Zov Eziva", RequestKind::verbalGuideSetup},
        {"Help me set up speech input", RequestKind::speechInputSetup},  // before "help me"
        {"  Click this!  ", RequestKind::clickPointedControl},
        {"click what I'm pointing at", RequestKind::clickPointedControl},
        // A typographic apostrophe matches no phrase.
        {"click what I\u2019m pointing at", std::nullopt},
        {"Save Zov Eziva session as shortcut draft", RequestKind::saveGuideTrace},
        {"What is this?", RequestKind::explainPointedControl},
        {"what. is this", RequestKind::explainPointedControl},
        {"Can you help me?", RequestKind::explainPointedControl},
        {"HELP ME WITH THIS", RequestKind::explainPointedControl},
        {"What app am I pointing at?", RequestKind::explainPointedControl},
        {"Explain this setting", std::nullopt},
        // Other phrases count anywhere, inside longer words too.
        {"I need help meeting a deadline", RequestKind::explainPointedControl},
        {"why won't my push to talk work", RequestKind::speechInputSetup},
        // A click phrase only as the opening words, after polite ones at most:
        // asking about a click never clicks.
        {"Please click this", RequestKind::clickPointedControl},
        {"Could you, please, press this button?", RequestKind::clickPointedControl},
        {"click it for me", RequestKind::clickPointedControl},
        {"Should I click this?", std::nullopt},
        {"Don't click this", std::nullopt},
        {"what happens if I tap this", std::nullopt},
        {"Click thistle", std::nullopt},
        {"pleaseclick this", std::nullopt},
        {"Help me click this", RequestKind::explainPointedControl},
        {"Before I click this, what is this?", RequestKind::explainPointedControl},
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
