#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "coach/core/CoachBundledManual.h"
#include "coach/core/CoachLessonLibrary.h"
#include "coach/core/StaticCoachContextProvider.h"
#include "coach/core/ToviraKnowledge.h"
#include "platform/files/AtomicFile.h"
#include "tests/support/TempFolder.h"

namespace tovira {
namespace {

using nlohmann::json;

using Files = std::map<std::string, std::string>;

const std::string completeManual = "# Manual\n\n## 19. Speech & Voice Control\n\nTalk.";

// A bundle made of files in a folder of its own, as the program's would be.
struct FixtureBundle {
    explicit FixtureBundle(const Files& files) {
        for (const auto& [name, text] : files) {
            qivra::platform::writeFileAtomically(folder / name, text);
        }
    }
    qivra::testing::TempFolder folder;
    FolderResourceBundle bundle{folder.path()};
};

TEST(CoachBuiltInTest, ManualLookupTable) {
    struct Case {
        const char* name;
        Files coach;
        Files application;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"incomplete in the library, complete in the application",
         {{"MANUAL.md", "# Old manual"}},
         {{"MANUAL.md", completeManual}},
         completeManual},
        {"incomplete everywhere: the guide",
         {{"MANUAL.md", "# Old"}, {"ToviraGuide.md", "# Guide"}},
         {{"MANUAL.md", "# Old"}},
         "# Guide"},
        {"the marker in lower case is no marker",
         {{"MANUAL.md", "## 19. speech & voice control"}},
         {},
         std::nullopt},
        {"an empty manual counts as missing", {{"MANUAL.md", ""}}, {{"ToviraGuide.md", "G"}}, "G"},
        {"a manual that is not UTF-8 counts as missing",
         {{"MANUAL.md", completeManual + "\xff"}},
         {},
         std::nullopt},
        {"nothing at all", {}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        FixtureBundle coach(c.coach);
        FixtureBundle application(c.application);
        EXPECT_EQ(CoachBundledManual::text({&coach.bundle, &application.bundle}), c.expected)
            << c.name;
    }
    EXPECT_TRUE(CoachBundledManual::isCompleteManual(completeManual));
    EXPECT_FALSE(CoachBundledManual::isCompleteManual("## 19. Speech & Voice"));
}

TEST(CoachBuiltInTest, ABundleGivenTwiceIsSearchedOnce) {
    class CountingBundle final : public CoachResourceBundle {
    public:
        std::optional<std::string> resource(std::string_view) const override {
            ++reads;
            return std::nullopt;
        }
        mutable int reads = 0;
    } bundle;
    EXPECT_EQ(CoachBundledManual::text({&bundle, &bundle}), std::nullopt);
    EXPECT_EQ(bundle.reads, 2);  // MANUAL.md and ToviraGuide.md, once each
}

TEST(CoachBuiltInTest, TheShippedResourcesAndTheGuideText) {
    const auto manual = CoachBundledManual::text({});
    ASSERT_TRUE(manual);
    EXPECT_TRUE(CoachBundledManual::isCompleteManual(*manual));
    for (const char* chapter :
         {"## 2. Installation & Setup", "## 4. Permissions & Security", "## 12. Floating Palettes",
          "## 15. Preferences & Settings", "### Set Up Speech"}) {
        EXPECT_NE(manual->find(chapter), std::string::npos) << chapter;
    }
    EXPECT_EQ(ToviraKnowledge::bundledGuideText({}), *manual);

    // The library's own guide when no complete manual is found anywhere.
    FixtureBundle guideOnly(Files{{"ToviraGuide.md", "# Guide"}});
    FixtureBundle empty(Files{});
    EXPECT_EQ(ToviraKnowledge::bundledGuideText({&guideOnly.bundle, &empty.bundle}), "# Guide");
    EXPECT_EQ(ToviraKnowledge::bundledGuideText({&empty.bundle, nullptr}),
              "Tovira helps users understand apps, settings, workflows, and troubleshooting.");

    // A folder bundle never reads outside its folder.
    FixtureBundle folder(Files{{"MANUAL.md", completeManual}});
    EXPECT_EQ(folder.bundle.resource("../MANUAL.md"), std::nullopt);
    EXPECT_EQ(folder.bundle.resource(""), std::nullopt);
}

TEST(CoachBuiltInTest, StaticProviderServesItsFixedTexts) {
    StaticCoachContextProvider provider("Demo", "S", "Guide");
    EXPECT_EQ(provider.configurationSummary(), "S");
    EXPECT_EQ(provider.manualText(), "Guide");
    EXPECT_EQ(provider.recentActivity(10), "No live app activity is connected for Demo.");
    EXPECT_EQ(provider.recentActivity(0), provider.recentActivity(10));
    EXPECT_EQ(provider.shortcutInfo(""),
              "Shortcut-style automations are product-specific. Ask the connected app for its "
              "current shortcuts or command surface.");
    EXPECT_EQ(dynamic_cast<CoachLocalActionHandler*>(static_cast<CoachContextProvider*>(&provider)),
              nullptr);
}

TEST(CoachBuiltInTest, TheSpeechLesson) {
    const CoachLesson lesson = CoachLessonLibrary::speechSetup();
    EXPECT_EQ(lesson, CoachLessonLibrary::speechSetup());
    const json encoded = lesson;
    EXPECT_EQ(encoded["title"], "Set Up Speech");
    EXPECT_EQ(encoded["subtitle"], "Voice input, spoken replies, and a system-wide listen hotkey");
    EXPECT_TRUE(encoded.contains("summary"));
    EXPECT_EQ(encoded["canvasPoster"]["title"], "Speech Setup");
    EXPECT_EQ(encoded["canvasPoster"]["steps"].size(), 4u);
    EXPECT_EQ(encoded["blocks"].size(), 5u);
    // Read back whole, and no line sends a Linux user to a macOS place.
    EXPECT_EQ(encoded.get<CoachLesson>(), lesson);
    const std::string text = encoded.dump();
    for (const char* place :
         {"Privacy & Security", "macOS", "Mac voice", "menu bar", "⌃⌥", "Apple"}) {
        EXPECT_EQ(text.find(place), std::string::npos) << place;
    }
}

}  // namespace
}  // namespace tovira
