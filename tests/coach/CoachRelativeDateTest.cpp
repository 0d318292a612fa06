#include <gtest/gtest.h>

#include <chrono>

#include "coach/views/CoachRelativeDate.h"
#include "tests/support/ScopedIcuLocale.h"

namespace tovira {
namespace {

using namespace std::chrono_literals;

TEST(CoachRelativeDateTest, SaysHowLongAgoInTheLargestWholeUnit) {
    const qivra::testing::ScopedIcuLocale english("en_US");
    const qivra::platform::TimePoint now{std::chrono::hours(24 * 400)};
    const struct {
        std::chrono::seconds offset;
        const char* expected;
    } cases[] = {
        {0s, "now"},
        {-1s, "1 sec. ago"},
        {-59s, "59 sec. ago"},
        {-90s, "1 min. ago"},
        {-2h, "2 hr. ago"},
        {-std::chrono::hours(24 * 3), "3 days ago"},
        {-std::chrono::hours(24 * 15), "2 wk. ago"},
        {-std::chrono::hours(24 * 365), "1 yr. ago"},
        {5s, "in 5 sec."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(coachRelativeDate(now + c.offset, now), c.expected) << c.offset.count();
}

}  // namespace
}  // namespace tovira
