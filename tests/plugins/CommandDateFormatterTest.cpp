#include "plugins/input-text-scripts/CommandDateFormatter.h"

#include <gtest/gtest.h>

namespace qivra::plugins {
namespace {

using namespace std::chrono;

// 5 March 2024 09:07:03.042 in the pinned zone (a Tuesday).
const platform::TimePoint march5 = sys_days{2024y / 3 / 5} + 9h + 7min + 3s + milliseconds(42);
const platform::DateSettings usUtc{"en_US", "UTC"};

TEST(CommandDateFormatterTest, PercentCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"%Y-%m-%d %H:%M:%S", "2024-03-05 09:07:03"},
        {"%1m/%1d/%y", "3/5/24"},
        {"%e", "5"},
        {"%1y", "24"},
        {"%j", "065"},
        {"%1j", "65"},
        {"%1H:%1M:%1S", "9:7:3"},
        {"%I%p", "09AM"},
        {"%a %A %b %B", "Tue Tuesday Mar March"},
        {"%F", "042"},
        {"%w", "2"},
        {"%x", "3/5/24"},
        {"%z %Z", "+0000 UTC"},
        {"%d 100%", "05 100%"},
        {"%q %d", "%q 05"},
        {"%1q %%", "%1q %"},
        {"it's %d", "it's 05"},
        {"%d%1", "05%1"},
        {"%1e", "5"},
    };
    for (const auto& [format, expected] : cases)
        EXPECT_EQ(CommandDateFormatter::string(march5, format, usUtc), expected) << format;
}

TEST(CommandDateFormatterTest, UnicodePatternsAndQuotedPercents) {
    EXPECT_FALSE(CommandDateFormatter::isPercentFormat("yyyy-MM-dd"));
    EXPECT_EQ(CommandDateFormatter::string(march5, "yyyy-MM-dd", usUtc), "2024-03-05");
    // The quoted %d is a literal of a Unicode pattern.
    EXPECT_FALSE(CommandDateFormatter::isPercentFormat("'%d' yyyy"));
    EXPECT_EQ(CommandDateFormatter::string(march5, "'%d' yyyy", usUtc), "%d 2024");
    EXPECT_TRUE(CommandDateFormatter::isPercentFormat("'a''b' %d"));
    // A lone %q is no %-code.
    EXPECT_FALSE(CommandDateFormatter::isPercentFormat("%q"));
}

TEST(CommandDateFormatterTest, SundayZoneAndLocale) {
    const platform::TimePoint sunday = sys_days{2024y / 3 / 3} + 12h;
    EXPECT_EQ(CommandDateFormatter::string(sunday, "%w", usUtc), "0");
    // 09:07 UTC is 10:07 in Berlin, one hour ahead in winter.
    const platform::DateSettings berlin{"de_DE", "Europe/Berlin"};
    EXPECT_EQ(CommandDateFormatter::string(march5, "%H:%M %z", berlin), "10:07 +0100");
    EXPECT_EQ(CommandDateFormatter::string(march5, "%A %d. %B", berlin), "Dienstag 05. März");
    EXPECT_EQ(CommandDateFormatter::string(march5, "EEEE", berlin), "Dienstag");
}

TEST(CommandDateFormatterTest, CombiningMarkAfterPercentIsOneCharacter) {
    // "%" with a combining accent is no "%": it is copied as it stands.
    EXPECT_EQ(CommandDateFormatter::string(march5, "%\u0301d %d", usUtc), "%\u0301d 05");
}

}  // namespace
}  // namespace qivra::plugins
