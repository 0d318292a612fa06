#include "coach-agent/CoachAgentTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include <nlohmann/json.hpp>

namespace qivra {
namespace {

using Kind = CoachAgentTraceStep::Kind;
using nlohmann::json;

// 2025-03-04 14:05:09 UTC.
const platform::TimePoint at140509{std::chrono::seconds(1'741'097'109)};

CoachAgentTraceStep numbered(int n) {
    return {at140509, Kind::explain, "step " + std::to_string(n), std::nullopt, std::nullopt};
}

TEST(CoachAgentTraceTest, KeepsTheLastFortySteps) {
    for (const auto& [recorded, first] : {std::pair{41, 2}, std::pair{100, 61}}) {
        CoachAgentTraceRecorder trace;
        for (int n = 1; n <= recorded; ++n)
            trace.record(numbered(n));
        const auto steps = trace.snapshot();
        ASSERT_EQ(steps.size(), 40u);
        EXPECT_EQ(steps.front(), numbered(first));
        EXPECT_EQ(steps.back(), numbered(recorded));
    }
}

TEST(CoachAgentTraceTest, HandoffLinesNameKindToolAppAndSummary) {
    CoachAgentTraceRecorder trace;
    EXPECT_FALSE(trace.hasSteps());
    EXPECT_EQ(trace.teachHandoffText(), "");
    trace.record({at140509, Kind::peek, "Peeked with read_screen", "read_screen", "Safari"});
    trace.record({at140509 + std::chrono::milliseconds(61'900), Kind::explain,
                  "Pointer is over Save in TextEdit.", std::nullopt, std::nullopt});
    trace.record(
        {at140509, Kind::actuation, "Clicked Save", std::string("click_element"), std::nullopt});
    EXPECT_EQ(trace.teachHandoffText(),
              "[14:05:09] peek (read_screen) in Safari: Peeked with read_screen\n"
              "[14:06:10] explain: Pointer is over Save in TextEdit.\n"
              "[14:05:09] actuation (click_element): Clicked Save");
    trace.clear();
    EXPECT_FALSE(trace.hasSteps());
}

TEST(CoachAgentTraceTest, DraftSummaryCountsItsSteps) {
    CoachAgentTraceRecorder trace;
    EXPECT_EQ(trace.shortcutDraftSummary(),
              "Zov Eziva session (0 steps):\n\n\n\nPaste this into Teach or ask the coach to turn "
              "it into a Qivra shortcut.");
    trace.record(numbered(1));
    EXPECT_EQ(trace.shortcutDraftSummary(),
              "Zov Eziva session (1 step):\n\n[14:05:09] explain: step 1\n\nPaste this into Teach "
              "or ask the coach to turn it into a Qivra shortcut.");
    trace.record(numbered(2));
    EXPECT_EQ(trace.shortcutDraftSummary().rfind("Zov Eziva session (2 steps):\n\n", 0), 0u);
}

// The heading and the lines come from one copy of the trace, however fast
// other threads record.
TEST(CoachAgentTraceTest, DraftHeadingAgreesWithItsLinesWhileStepsArrive) {
    CoachAgentTraceRecorder trace;
    std::atomic<bool> done = false;
    std::thread writer([&] {
        for (int n = 0; !done; ++n)
            n % 5 == 0 ? trace.clear() : trace.record(numbered(n));  // the count keeps changing
    });
    for (int read = 0; read < 20000; ++read) {
        const auto summary = trace.shortcutDraftSummary();
        const auto count = std::stoul(summary.substr(summary.find('(') + 1));
        const auto lines =
            static_cast<std::size_t>(std::count(summary.begin(), summary.end(), '['));
        ASSERT_EQ(count, lines) << summary;
    }
    done = true;
    writer.join();
}

TEST(CoachAgentTraceTest, StepsCodeToJsonByFieldName) {
    const CoachAgentTraceStep full{at140509, Kind::peek, "Peeked with list_apps", "list_apps",
                                   "Safari"};
    const json coded = full;
    EXPECT_EQ(coded["kind"], "peek");
    EXPECT_EQ(coded["toolName"], "list_apps");
    EXPECT_EQ(coded.get<CoachAgentTraceStep>(), full);
    const json bare = numbered(1);
    EXPECT_FALSE(bare.contains("toolName"));
    EXPECT_FALSE(bare.contains("appName"));
    EXPECT_EQ(bare.get<CoachAgentTraceStep>(), numbered(1));

    auto click = bare;
    click["kind"] = "click";
    auto unsummarised = bare;
    unsummarised.erase("summary");
    for (const auto& broken : {click, unsummarised, json::array()})
        EXPECT_ANY_THROW(broken.get<CoachAgentTraceStep>()) << broken;
}

}  // namespace
}  // namespace qivra
