#include <gtest/gtest.h>

#include "engine/QVEngine.h"
#include "platform/log/SystemLog.h"
#include "tests/engine/EngineSession.h"

namespace qivra {
namespace {

class URLSchemeLinksTest : public testing::EngineSession {
protected:
    // "Check Mail" (12, inactive), "Delete All Mail" (13) and an "Archive" whose
    // name holds control characters (14).
    void startLinkEngine(bool running = true) {
        DataStore store;
        store.shortcuts.push_back(
            Shortcut{.id = EntityID(12), .name = "Check Mail", .isActive = false});
        store.shortcuts.push_back(Shortcut{.id = EntityID(13), .name = "Delete All Mail"});
        store.shortcuts.push_back(Shortcut{.id = EntityID(14), .name = "Archive\x1b[2J\u0085 now"});
        startEngine(store);
        if (!running) engine->stop();
        token = keyring.item("com.halvane.qivrapro", "urlSchemeRunToken").value_or("");
        ASSERT_EQ(token.size(), 32u);
    }
    // The shortcuts the executor ran for the link.
    std::vector<std::string> follow(const std::string& link) {
        const auto before = runs().size();
        engine->urlSchemeHandler().handle(link);
        loop.runUntilIdle();
        const auto after = runs();
        return std::vector<std::string>(after.begin() + static_cast<long>(before), after.end());
    }
    std::vector<std::string> runs() const {
        std::vector<std::string> names;
        for (const auto& line : debugLines())
            if (line.starts_with("executor: runActionChain '"))
                names.push_back(line.substr(26, line.find('\'', 26) - 26));
        return names;
    }
    std::string withToken(const std::string& link) const { return link + "&token=" + token; }

    std::string token;
};

TEST_F(URLSchemeLinksTest, RunLinksWithTheTokenRunTheShortcutTheySelect) {
    startLinkEngine(false);
    const std::vector<std::string> checkMail{"Check Mail"}, deleteAll{"Delete All Mail"};
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {withToken("qivra://run?name=mail"), checkMail},
        {withToken("Qivra://run?name=MAIL"), checkMail},
        {withToken("qivra://run?name=all%20mail"), deleteAll},
        {withToken("qivra://run?id=+12"), checkMail},
        {withToken("qivra://run?id=13"), deleteAll},
        {withToken("qivra://run/?name=check+mail"), {}},  // "+" stays a plus
        {withToken("QIVRA://run?name=mail"), {}},
        {withToken("qivra://RUN?name=mail"), {}},
        {withToken("https://run?name=mail"), {}},
        {withToken("qivra://run?id=12a"), {}},
        {withToken("qivra://run?id=-3"), {}},
        {withToken("qivra://run?id=4294967296"), {}},
        {withToken("qivra://run?id=99"), {}},
        {withToken("qivra://run?name=&id=12"), {}},
        {withToken("qivra://run?name=mail%zz"), {}},
        {withToken("qivra://run?name=ma il"), {}},
        {"qivra://run?token=" + token, {}},
        {"qivra://run", {}},
    };
    for (const auto& [link, ran] : cases)
        EXPECT_EQ(follow(link), ran) << link;
    EXPECT_TRUE(alerts.shown().empty());
    for (const auto& line : entries(*engine))
        EXPECT_EQ(line.find("Triggered"), std::string::npos) << line;
    EXPECT_FALSE(*engine->isRunning) << "running a shortcut leaves the engine as it was";
}

TEST_F(URLSchemeLinksTest, ALinkWithoutTheTokenAsksAndNamesTheShortcutThatWouldRun) {
    startLinkEngine();
    alerts.scriptAnswer(1);  // Deny
    EXPECT_TRUE(follow("qivra://run?name=ail&token=nope&token=" + token).empty())
        << "the first token is the one judged";
    alerts.scriptAnswer(0);  // Allow
    EXPECT_EQ(follow("qivra://run?name=ail"), std::vector<std::string>{"Check Mail"});
    alerts.scriptAnswer(0);
    EXPECT_EQ(follow("qivra://run?name=archive"),
              std::vector<std::string>{"Archive\x1b[2J\u0085 now"});
    EXPECT_TRUE(follow("qivra://run?name=nothing-matches").empty());
    EXPECT_TRUE(follow("qivra://run?id=77").empty());

    const auto prompts = alerts.shown();
    ASSERT_EQ(prompts.size(), 3u) << "nothing is asked for a link that selects nothing";
    EXPECT_EQ(prompts[0].title, "Allow external link to control Qivra?");
    EXPECT_EQ(prompts[0].buttons, (std::vector<std::string>{"Allow", "Deny"}));
    EXPECT_EQ(prompts[0].style, platform::AlertStyle::Warning);
    EXPECT_EQ(prompts[0].text,
              "An external app or page asked Qivra to run shortcut \"Check Mail\". Allow this?");
    EXPECT_EQ(
        prompts[2].text,
        "An external app or page asked Qivra to run shortcut \"Archive[2J now\". Allow this?");
}

TEST_F(URLSchemeLinksTest, StartAndStopLinksNeedTheTokenOrTheUsersAllow) {
    startLinkEngine(false);
    alerts.scriptAnswer(1);
    follow("qivra://start?token=wrong");
    EXPECT_FALSE(*engine->isRunning) << "Deny leaves the engine stopped";
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.shown()[0].text,
              "An external app or page asked Qivra to start the Qivra engine (enable all hotkeys "
              "and triggers). Allow this?");
    follow("qivra://start?token=" + token);
    EXPECT_TRUE(*engine->isRunning);
    alerts.scriptAnswer(0);
    follow("qivra://stop");
    EXPECT_FALSE(*engine->isRunning);
    EXPECT_EQ(alerts.shown().back().text,
              "An external app or page asked Qivra to stop the Qivra engine (disable all hotkeys "
              "and triggers). Allow this?");
}

TEST_F(URLSchemeLinksTest, WithNoOneToAskTheRequestIsOnlyLogged) {
    startLinkEngine();
    engine->urlSchemeHandler().onConfirmRun = nullptr;
    platform::SystemLogCapture log;
    EXPECT_TRUE(follow("qivra://run?name=mail&token=").empty());
    follow("qivra://stop?token=x");
    EXPECT_TRUE(*engine->isRunning);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "[URLScheme] Blocked qivra:// request to run shortcut \"Check Mail\" — missing "
                  "or invalid token",
                  "[URLScheme] Blocked qivra:// request to stop the Qivra engine (disable all "
                  "hotkeys and triggers) — missing or invalid token"}));
}

TEST_F(URLSchemeLinksTest, EditorLinksNeedNoToken) {
    startLinkEngine();
    std::vector<std::string> opened;
    engine->urlSchemeHandler().onOpenEditor = [&](const std::string& url) {
        opened.push_back(url);
    };
    EXPECT_TRUE(engine->urlSchemeHandler().handle("qivra://editor?guide=hotkey"));
    EXPECT_FALSE(engine->urlSchemeHandler().handle("qivra://Editor"));
    EXPECT_EQ(opened, std::vector<std::string>{"qivra://editor?guide=hotkey"});
    EXPECT_TRUE(alerts.shown().empty());
}

}  // namespace
}  // namespace qivra
