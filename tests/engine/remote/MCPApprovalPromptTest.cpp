// What the approval prompt shows: every argument whole, a multi-line value
// line for line, every step of a batch with its tool and arguments, and
// nothing that hides or reorders text.
#include "engine/remote/MCPApprovalPrompt.h"

#include <gtest/gtest.h>

#include "tests/engine/remote/ApprovalPromptFixtures.h"

namespace qivra::remote {
namespace {

TEST(MCPApprovalPrompt, AThreeLineCommandIsShownLineForLineAndWhole) {
    const auto command = testing::threeLineCommand();
    ASSERT_EQ(command.size(), 1000u);
    const auto alert = approvalAlert(testing::runShellRequest());
    EXPECT_EQ(alert.details, "command:\n    " + testing::commandLines()[0] + "\n    " +
                                 testing::commandLines()[1] + "\n    " +
                                 testing::commandLines()[2] + "\ntimeout: 30");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Allow Once", "Always Allow", "Deny"}));
    EXPECT_EQ(alert.defaultButton, 2);
    EXPECT_EQ(alert.cancelButton, 2);
    EXPECT_EQ(alert.inputGuard, std::chrono::seconds(1));
}

TEST(MCPApprovalPrompt, EveryStepOfABatchIsShownAndAlwaysAllowIsNotOffered) {
    const auto alert = approvalAlert(testing::twelveStepBatch());
    std::string expected = "abort_on_failure: false\n";
    for (int i = 1; i <= 12; ++i) {
        expected += "\nStep " + std::to_string(i) + " of 12: ";
        if (i % 3 == 1)
            expected += "click\n    x: " + std::to_string(100 + i) + "\n    y: 200";
        else if (i % 3 == 2)
            expected +=
                "type_text\n    text:\n        line " + std::to_string(i) + "\n        second line";
        else
            expected += "sleep\n    (no arguments)";
    }
    EXPECT_EQ(alert.details, expected);
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Allow Once", "Deny"}));
    EXPECT_EQ(alert.defaultButton, 1);
    EXPECT_EQ(alert.cancelButton, 1);
    EXPECT_NE(alert.text.find("\u201CAlways Allow\u201D is not offered"), std::string::npos);
    EXPECT_EQ(alert.inputGuard, std::chrono::seconds(1));
}

TEST(MCPApprovalPrompt, NothingInAValueHidesOrMovesText) {
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {""}},
        {"a\r\nb\nc", {"a", "b", "c"}},
        {"a\u2028b\u2029c\u0085d", {"a", "b", "c", "d"}},
        {"ls\rrm -rf ~", {"ls\u240Drm -rf ~"}},
        {"\x1b[2Kclear\x7f", {"\u241B[2Kclear\u2421"}},
        {"tab\there", {"tab\there"}},
        {"safe \u202Eexe.txt", {"safe \u27E8U+202E\u27E9exe.txt"}},
        {"\u2066x\u2069\u200F", {"\u27E8U+2066\u27E9x\u27E8U+2069\u27E9\u27E8U+200F\u27E9"}},
        {"trailing\n", {"trailing", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shownLines(c.text), c.lines) << c.text;

    // A step without a tool, names with line breaks: one line each.
    MCPApprovalRequest request{"perform_actions", "s", {}, ""};
    request.steps = {{"", {{"a\nb", "1"}}}};
    EXPECT_EQ(approvalAlert(request).details, "Step 1 of 1: (no tool)\n    a\u23CEb: 1");
}

}  // namespace
}  // namespace qivra::remote
