#include <gtest/gtest.h>

#include "tests/mcp/tools/ScreenToolsRig.h"

namespace qivra::mcp {
namespace {

using nlohmann::json;

class WaitToolTest : public ::testing::Test, protected ScreenToolsRig {};

TEST_F(WaitToolTest, AnswersAtOnceWhenTheConditionHolds) {
    const auto found = reportOf(wait.waitUntil({{"window_title", "main"}}));
    EXPECT_EQ(found["matched"], true);
    EXPECT_EQ(found["polls"], 1);
    EXPECT_EQ(found["elapsed_s"], 0);
    EXPECT_EQ(found["window"]["id"], 11);
    const auto element = reportOf(wait.waitUntil({{"value", "hunter"}}));
    EXPECT_EQ(element["element"]["title"], "Search");
    const auto gone = reportOf(wait.waitUntil({{"window_title", "Nope"}, {"negate", true}}));
    EXPECT_EQ(gone, (json{{"matched", true}, {"polls", 1}, {"elapsed_s", 0}}));
    // An application that is not running counts as nothing found.
    EXPECT_EQ(reportOf(wait.waitUntil(
                  {{"role", "AXButton"}, {"app_name", "Zeta"}, {"negate", true}}))["polls"],
              1);
    EXPECT_EQ(time.sleeps, 0);
}

TEST_F(WaitToolTest, PollsUntilAWindowOpens) {
    time.at(1.0, [&] {
        desktop.windows->add({{31, "Beta", 102, "Export", 0, std::nullopt, {10, 10, 300, 200}}});
    });
    const auto found = reportOf(wait.waitUntil({{"window_title", "Export"}, {"timeout_s", 5}}));
    EXPECT_EQ(found["polls"], 3);
    EXPECT_EQ(found["elapsed_s"], 1);
    EXPECT_EQ(found["window"]["title"], "Export");
}

TEST_F(WaitToolTest, TimesOutWithTheClampedTimeAndPolls) {
    struct Case {
        json arguments;
        std::string text;
    } cases[] = {
        {{{"window_title", "Export"}, {"timeout_s", 1}},
         "Error [TIMEOUT]: Timed out after 1.0s (3 polls) waiting for window titled ~'Export' to "
         "appear"},
        {{{"window_title", "Export"}, {"timeout_s", 0}, {"poll_interval_s", 0.01}},
         "Error [TIMEOUT]: Timed out after 0.1s (2 polls) waiting for window titled ~'Export' to "
         "appear"},
        {{{"role", "AXButton"}, {"title", "Save"}, {"negate", true}, {"timeout_s", 0.5}},
         "Error [TIMEOUT]: Timed out after 0.5s (2 polls) waiting for element (role=AXButton, "
         "title~Save) to disappear"},
        {{{"value", test::SimDesktop::secret}, {"timeout_s", 0.2}, {"poll_interval_s", 0.2}},
         "Error [TIMEOUT]: Timed out after 0.2s (2 polls) waiting for element (value~" +
             std::string(test::SimDesktop::secret) + ") to appear"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textOf(wait.waitUntil(c.arguments)), c.text) << c.arguments.dump();
    const auto before = time.now();
    EXPECT_EQ(codeOf(wait.waitUntil(
                  {{"window_title", "Export"}, {"timeout_s", 500}, {"poll_interval_s", 60}})),
              "TIMEOUT");
    EXPECT_EQ(time.now() - before, std::chrono::seconds(120));
}

TEST_F(WaitToolTest, NeedsExactlyOneCondition) {
    const std::string refusal =
        "Error [INVALID_ARGS]: Provide exactly one condition: window_title (window appears), or "
        "role/title/value (element appears). Set negate=true to wait for disappearance.";
    for (const json& arguments :
         {json::object(), json{{"window_title", "A"}, {"value", "b"}},
          json{{"window_title", "A"}, {"role", "AXButton"}}, json{{"app_name", "Alpha"}}})
        EXPECT_EQ(textOf(wait.waitUntil(arguments)), refusal) << arguments.dump();
}

}  // namespace
}  // namespace qivra::mcp
