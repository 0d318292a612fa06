#include <gtest/gtest.h>

#include <algorithm>

#include "coach/core/CoachBundledManual.h"
#include "coach/core/CoachPromptBudget.h"
#include "coach/core/CoachText.h"

namespace tovira {
namespace {

using namespace CoachPromptBudget;
using Provider = CoachConfig::Provider;

std::string repeated(std::string_view text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST(CoachPromptBudgetTest, TokensAndScoresOfASetupQuestion) {
    auto tokens = questionTokens("How do I set up speech?");
    std::sort(tokens.begin(), tokens.end());
    EXPECT_EQ(tokens, (std::vector<std::string>{"set", "setup", "speech"}));
    EXPECT_TRUE(isSetupQuestion("how do i set up speech?"));
    EXPECT_FALSE(isSetupQuestion("what is a palette?"));

    // Letters and digits of any script make tokens; stop words and short
    // pieces do not.
    EXPECT_EQ(questionTokens("Qué es Änderung-42 über mp3 in the app?"),
              (std::vector<std::string>{"qué", "änderung", "über", "mp3"}));
    EXPECT_EQ(questionTokens("Configure my voice"),
              (std::vector<std::string>{"configure", "voice"}));

    const std::string question = "how do i set up speech?";
    tokens = questionTokens(question);
    // 4 + 4 for "set" and "speech" in the title, 15 for a "set up " title
    // sharing "speech", 6 for speech, 1 per token in the body.
    EXPECT_EQ(sectionScore("set up speech", "open the speech view.", question, tokens, true),
              4 + 4 + 15 + 6 + 1);
    EXPECT_EQ(sectionScore("3. setup guides", "", question, tokens, true), 4 + 4 + 12);
    EXPECT_EQ(sectionScore("shortcut permissions", "", "shortcut permission?", {}, false), 10);
    EXPECT_EQ(sectionScore("palettes", "floating", question, tokens, true), 0);
}

TEST(CoachPromptBudgetTest, TheShippedManualGivesTheSpeechGuideToTheOnDeviceModel) {
    const std::string manual = *CoachBundledManual::text({});
    const std::string excerpt = relevantManualExcerpt(manual, "How do I set up speech?", 1500);
    ASSERT_TRUE(excerpt.starts_with(std::string(setupLine) + "### Set Up Speech\n\n"));
    EXPECT_LE(graphemeCount(excerpt), 1500u + setupLine.size());
    // The whole guide, up to the next one.
    const auto guideStart = manual.find("### Set Up Speech\n");
    const auto guideEnd = manual.find("\n### ", guideStart + 1);
    const std::string guide = trimmedWhitespace(manual.substr(guideStart, guideEnd - guideStart));
    EXPECT_NE(excerpt.find(guide), std::string::npos);

    // A cloud model gets the guides nearest the question up to its limit (the
    // manual whole while it fits), the speech guide among them.
    const std::string cloud = relevantManualExcerpt(manual, "How do I set up speech?", 24000);
    EXPECT_LE(graphemeCount(cloud), 24000u + setupLine.size());
    EXPECT_NE(cloud.find(guide), std::string::npos);
}

TEST(CoachPromptBudgetTest, ExcerptTable) {
    const std::string longBody = repeated("word ", 300);  // 1,500 characters
    const std::string alpha = "## Alpha\n\n" + repeated("a", 300);
    const std::string beta = "## Beta\n\n" + repeated("b", 300);
    struct Case {
        const char* name;
        std::string manual;
        std::string query;
        std::size_t limit;
        std::string expected;
    };
    const Case cases[] = {
        {"blank", " \n\t", "q", 100, ""},
        {"fits whole", "  short manual \n", "q", 100, "short manual"},
        {"no heading", longBody, "word", 100, longBody.substr(0, 99) + "…"},
        {"headings only", repeated("## Title\n", 40), "title", 100,
         repeated("## Title\n", 40).substr(0, 99) + "…"},
        {"equal scores keep manual order", alpha + "\n" + beta + "\n## Gamma\n\n" + longBody, "zzz",
         700, "### Alpha\n\n" + repeated("a", 300)},
        {"best section first",
         "## Alpha\n\nbeta " + repeated("a", 300) + "\n## Beta words\n\n" + repeated("b", 300) +
             "\n## Zeta\n\n" + longBody,
         "beta words", 700,
         "### Beta words\n\n" + repeated("b", 300) + "\n\n### Alpha\n\nbeta " + repeated("a", 300)},
        {"nothing scores, first section too short", "## Intro\n\nHi\n\n" + beta + "\n" + longBody,
         "zzz", 400, ("## Intro\n\nHi\n\n" + beta + "\n" + longBody).substr(0, 399) + "…"},
        {"an emoji counts once", "## A\n\n" + repeated("👍🏽", 60) + "\n## B\n\n" + longBody,
         "zzz", 80, "### A\n\n" + repeated("👍🏽", 60)},
        {"setup line for setup guides",
         "## Setup Guides\n\n" + repeated("s", 300) + "\n## Zeta\n\n" + longBody, "how to start",
         500, std::string(setupLine) + "### Setup Guides\n\n" + repeated("s", 300)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(relevantManualExcerpt(c.manual, c.query, c.limit), c.expected) << c.name;
    }
}

TEST(CoachPromptBudgetTest, TheOnDeviceModelGetsAShortSystemMessageAndRecentHistory) {
    EXPECT_EQ(manualExcerptLimit(Provider::apple), 1500u);
    EXPECT_EQ(manualExcerptLimit(Provider::openai), 24000u);

    const std::vector<LLMMessage> huge = {{"system", repeated("s", 9000)},
                                          {"user", repeated("u", 9000)}};
    EXPECT_EQ(budgetMessages(huge, Provider::openai), huge);
    // System and one user message stay over the total.
    const auto kept = budgetMessages(huge, Provider::apple);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(graphemeCount(kept[0].content), 3000u);
    EXPECT_TRUE(kept[0].content.ends_with(truncationNotice));
    EXPECT_EQ(kept[1], huge[1]);

    const auto exact = budgetMessages({{"system", repeated("é", 3000)}}, Provider::apple);
    EXPECT_EQ(exact[0].content, repeated("é", 3000));
    const auto over = budgetMessages({{"system", repeated("e\u0301", 3001)}}, Provider::apple);
    EXPECT_EQ(over[0].content, repeated("e\u0301", 2943) + std::string(truncationNotice));

    auto roles = [](const std::vector<LLMMessage>& messages) {
        std::string out;
        for (const auto& m : messages)
            out += m.role.front();
        return out;
    };
    std::vector<LLMMessage> chat = {{"system", "S"}, {"user", "u1"},      {"assistant", "a1"},
                                    {"user", "u2"},  {"assistant", "a2"}, {"user", "u3"}};
    EXPECT_EQ(roles(budgetMessages(chat, Provider::apple)), "sauau");
    // Over the total: the first user message and its answer go, then the
    // next user message, while three or more remain.
    chat[2].content = repeated("a", 2000);
    chat[3].content = repeated("u", 2000);
    chat[5].content = repeated("u", 2000);
    EXPECT_EQ(roles(budgetMessages(chat, Provider::apple)), "sau");
    chat[5].content = repeated("u", 3000);
    EXPECT_EQ(roles(budgetMessages(chat, Provider::apple)), "sa");
}

}  // namespace
}  // namespace tovira
