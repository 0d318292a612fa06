#include <gtest/gtest.h>

#include "coach-agent/LocalHelpClassifier.h"

namespace qivra {
namespace {

using Kind = LocalHelpIntent::Kind;

struct Case {
    const char* request;
    std::optional<LocalHelpIntent> intent;
};

TEST(LocalHelpClassifier, ClassifiesTheProductsOwnPromptsAndQuestions) {
    const std::vector<Case> cases{
        {"How do I test speech safely?", LocalHelpIntent{Kind::explainArea, "speech"}},
        {"What permissions do I need for voice?", LocalHelpIntent{Kind::explainArea, "speech"}},
        {"What is AI Canvas for?", LocalHelpIntent{Kind::explainArea, "canvas"}},
        {"what is this?", LocalHelpIntent{Kind::helpWithThis, ""}},
        {"  Help me with this \n", LocalHelpIntent{Kind::helpWithThis, ""}},
        {"what is this app", LocalHelpIntent{Kind::describeProduct, ""}},
        {"Help me understand this area", std::nullopt},
        {"How do I create my first shortcut?", LocalHelpIntent{Kind::firstShortcut, ""}},
        {"Help me build a shortcut from a description", LocalHelpIntent{Kind::firstShortcut, ""}},
        {"Create a hotkey shortcut to run Notes", LocalHelpIntent{Kind::firstShortcut, ""}},
        {"Create a hotkey shortcut to run Mail",
         LocalHelpIntent{Kind::createLaunchShortcut, "Mail"}},
        {"Guide me through creating a shortcut for Safari in Qivra",
         LocalHelpIntent{Kind::guidedSetup, "Safari"}},
        {"Guide me through creating a shortcut for Notes in Qivra",
         LocalHelpIntent{Kind::guidedSetup, "Notes"}},
        {"What hotkey would be best for opening Safari?",
         LocalHelpIntent{Kind::suggestHotkey, "Safari"}},
        {"what hotkey would be best for opening safari?",
         LocalHelpIntent{Kind::suggestHotkey, "safari"}},
        {"What permissions does Qivra need?", std::nullopt},
        {"What should I check when a shortcut fails?", std::nullopt},
        {"What is the fastest way to learn Qivra?", std::nullopt},
        {"Explain this step by step", std::nullopt},
        {"How do I use the activity log", LocalHelpIntent{Kind::explainArea, "log"}},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseLocalHelpRequest(c.request), c.intent) << c.request;
}

// A failure sent from the activity log quotes its error: the error's words
// ("could not open http:") are not a request to create a launch shortcut.
TEST(LocalHelpClassifier, QuotedTextIsNotReadAsTheRequest) {
    const std::vector<Case> cases{
        {"My shortcut \"Web\" failed with this error: \u201CI could not open http: addresses "
         "(…).\u201D How can I fix it?",
         std::nullopt},
        {"Make a hotkey shortcut \u201Cto run Mail\u201D",
         LocalHelpIntent{Kind::firstShortcut, ""}},
        {"Unclosed \u201Chotkey shortcut to run Mail", std::nullopt},
        {"\u201Cnote\u201D Create a hotkey shortcut to run Mail",
         LocalHelpIntent{Kind::createLaunchShortcut, "Mail"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseLocalHelpRequest(c.request), c.intent) << c.request;
}

TEST(LocalHelpClassifier, NamesKeepTheUsersCaseAcrossLettersThatChangeLengthWhenLowered) {
    // "İ" lowers to two code points and "ß" folds to "ss": offsets taken from a
    // lowered copy would cut the name in the wrong place.
    EXPECT_EQ(parseLocalHelpRequest("İİİ hotkey shortcut to RUN İstanbul Maps!"),
              (LocalHelpIntent{Kind::createLaunchShortcut, "İstanbul Maps"}));
    EXPECT_EQ(parseLocalHelpRequest("Straße: which hotkey for opening Große Karte.app?"),
              (LocalHelpIntent{Kind::suggestHotkey, "Große Karte.app"}));
    // The Kelvin sign folds to "k": its three bytes stand for one marker letter.
    EXPECT_EQ(extractAppName("hotkey to \u212AEEP Files", std::vector<std::string_view>{" keep "}),
              "Files");
    const std::vector<std::string_view> markers{" run "};
    EXPECT_EQ(extractAppName("shortcut to run", markers), std::nullopt);
    EXPECT_EQ(extractAppName("shortcut to run ?!. ", markers), std::nullopt);
    EXPECT_EQ(extractAppName("shortcut to RUN Mail in Qivra Pro step by step", markers), "Mail");
}

TEST(LocalHelpClassifier, FindsMarkersWithoutRegardToCaseInTheOriginalText) {
    const auto match = findIgnoringCase("ßİ Run x", " run ");
    ASSERT_TRUE(match);
    EXPECT_EQ(match->begin, 4u);
    EXPECT_EQ(match->end, 9u);
    EXPECT_FALSE(findIgnoringCase("ru", "run"));
    EXPECT_FALSE(findIgnoringCase("\xFF\xFE r", " r u"));
}

}  // namespace
}  // namespace qivra
