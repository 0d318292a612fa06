#include "models/json/Iso8601.h"

#include <gtest/gtest.h>

#include <vector>

namespace qivra {
namespace {

using namespace std::chrono;

TEST(Iso8601Test, WritesUtcWithWholeSeconds) {
    const auto time = sys_days(2024y / March / 5) + 14h + 7min + 9s + 999ms;
    EXPECT_EQ(iso8601String(time), "2024-03-05T14:07:09Z");
    EXPECT_EQ(iso8601String(system_clock::time_point{}), "1970-01-01T00:00:00Z");
    EXPECT_EQ(iso8601String(sys_days(1969y / December / 31) + 23h + 59min + 59s + 500ms),
              "1969-12-31T23:59:59Z");
}

TEST(Iso8601Test, ReadsUtcAndOffsets) {
    const auto expected = sys_days(2024y / February / 29) + 23h + 30min;
    EXPECT_EQ(parseIso8601("2024-02-29T23:30:00Z"), expected);
    EXPECT_EQ(parseIso8601("2024-03-01T01:00:00+01:30"), expected);
    EXPECT_EQ(parseIso8601("2024-02-29T20:30:00-03:00"), expected);
    // The clock's first and last whole seconds.
    EXPECT_TRUE(parseIso8601("1677-09-21T00:12:44Z"));
    EXPECT_TRUE(parseIso8601("2262-04-11T23:47:16Z"));
    EXPECT_FALSE(parseIso8601("1677-09-21T00:12:43Z"));
    EXPECT_FALSE(parseIso8601("2262-04-11T23:47:17Z"));
    const auto now = floor<seconds>(system_clock::now());
    EXPECT_EQ(parseIso8601(iso8601String(now)), now);
}

TEST(Iso8601Test, RejectsOtherForms) {
    for (const char* text :
         {"", "2024-02-30T00:00:00Z", "2023-02-29T00:00:00Z", "2024-13-01T00:00:00Z",
          "2024-01-01T24:00:00Z", "2024-01-01T00:60:00Z", "2024-01-01 00:00:00Z",
          "2024-01-01T00:00:00", "2024-01-01T00:00:00.5Z", "2024-01-01T00:00:00+0100",
          "2024-01-01T00:00:00z", "24-01-01T00:00:00Z", "2024-1-01T00:00:00Z",
          "2024-01-01T00:00:00Z ", "2024-01-01T00:00:00+25:00", "+024-01-01T00:00:00Z",
          // Beyond what the clock can hold.
          "3025-06-01T08:30:00Z", "1600-01-01T00:00:00Z"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseIso8601(text));
    }
}

TEST(Iso8601Test, TheFractionalFormNeedsOneToNineDigitsAfterTheSeconds) {
    const auto whole = sys_days(2025y / March / 4) + 5h + 6min + 7s;
    struct Case {
        const char* text;
        std::optional<system_clock::time_point> time;
    };
    const std::vector<Case> cases{
        {"2025-03-04T05:06:07.089Z", whole + 89ms},
        {"2025-03-04T05:06:07.5Z", whole + 500ms},
        {"2025-03-04T07:06:07.123456789+02:00", whole + 123456789ns},
        {"2025-03-04T05:06:07Z", std::nullopt},
        {"2025-03-04T05:06:07.Z", std::nullopt},
        {"2025-03-04T05:06:07.1234567890Z", std::nullopt},
        {"2025-03-04T05:06:07.08x9Z", std::nullopt},
        {"2025-03-04T05:06:07.089", std::nullopt},
        {"2025-02-30T05:06:07.089Z", std::nullopt},
        {"2262-04-11T23:47:16.999999999Z", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseIso8601WithFraction(c.text), c.time);
    }
}

}  // namespace
}  // namespace qivra
