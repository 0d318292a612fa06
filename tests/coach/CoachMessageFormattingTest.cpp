#include <gtest/gtest.h>

#include "coach/core/CoachMessageFormatting.h"

namespace tovira {
namespace {

using namespace CoachMessageFormatting;

TEST(CoachMessageFormattingTest, NormalizeTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"Do this:Step 1:Open the app Step 2: Click Save",
         "Do this:\n\nStep 1:\n\nOpen the app \n\nStep 2:\n Click Save"},
        {"Done!Click OK", "Done!\nClick OK"},
        {"xOpenClick it)Add an item", "x\nOpen\nClick it)\nAdd an item"},
        {"Wait 2Now press", "Wait 2\nNow press"},
        {"Click the button", "Click the button"},
        {"Do it before Click", "Do it before Click"},
        {"1. First 2. Second", "1. First \n\n2. Second"},
        {"A\n###\nB", "A\nB"},
        {"A\n  ## \nB", "A\nB"},
        {"A\n## Setup\nB", "A\n## Setup\nB"},
        {"A\n\n\n\nB", "A\n\nB"},
        {"  A\r\nB  \n", "A\nB"},
        {"step 3:go", "step 3:\n\ngo"},
        // Unicode digits and white space count for \d and \s.
        {"Step\u00a0٣: Open", "Step\u00a0٣:\n Open"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(normalize(input), expected) << input;
}

TEST(CoachMessageFormattingTest, CleanDisplayMarkdownAndBlocks) {
    const std::pair<const char*, const char*> cases[] = {
        {"**Open Settings**", "Open Settings"},
        {"## Title", "Title"},
        {"**## Heading**", "Heading"},
        {"- Item", "Item"},
        {"* Item  **", "Item"},
        {"__init__", "init"},
        {"  plain  ", "plain"},
        // Only the asterisks that end the text go, with the white space before them.
        {"a * *", "a *"},
        {"x\u3000\u2028**", "x"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(cleanDisplayMarkdown(input), expected) << input;
    }
    EXPECT_EQ(blocks("A\n\n\n\nB"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(blocks(" \n "), std::vector<std::string>{});
}

TEST(CoachMessageFormattingTest, ProceduralContent) {
    const auto steps = parseProceduralContent("Do this:Step 1:Open the app Step 2: Click Save");
    ASSERT_TRUE(steps);
    EXPECT_EQ(*steps, (ProceduralContent{"Do this:", {{"Open the app", {}}, {"Click Save", {}}}}));

    const auto detailed = parseProceduralContent(
        "Step 1: **Open** Speech\n- Look left\n**\nStep 1: Close\n  details here ");
    ASSERT_TRUE(detailed);
    EXPECT_EQ(*detailed, (ProceduralContent{
                             "", {{"Open Speech", {"Look left"}}, {"Close", {"details here"}}}}));

    EXPECT_EQ(parseProceduralContent("Step 1: Only one"), std::nullopt);
    EXPECT_EQ(parseProceduralContent("Step 1: One\nStep 2:   \n"), std::nullopt);
    EXPECT_EQ(parseProceduralContent("no steps at all"), std::nullopt);
}

TEST(CoachMessageFormattingTest, HostileInputEndsAndLeavesTextUsable) {
    // Long runs that make backtracking patterns work hard.
    const std::string spaces = "a" + std::string(200000, ' ') + "b";
    EXPECT_EQ(cleanDisplayMarkdown(spaces), spaces);
    const std::string digits = std::string(200000, '1');
    EXPECT_EQ(normalize(digits), digits);
    EXPECT_EQ(normalize("\xff\xfe"), "\xef\xbf\xbd\xef\xbf\xbd");  // shown as replacements
}

}  // namespace
}  // namespace tovira
