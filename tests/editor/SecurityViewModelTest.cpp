// What the policy picker and the editor's security area show, and how they
// follow the files while they are shown.
#include "editor/preferences/SecurityViewModel.h"

#include <gtest/gtest.h>

#include "editor/shell/EditorNotifications.h"
#include "engine/remote/MCPApprovalService.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/editor/SecurityFixture.h"

namespace qivra::editor {
namespace {

using Refresh = SecurityViewModel::Refresh;

class SecurityViewModelTest : public testing::SecurityFixture {
protected:
    // The level index the tool row named `tool` shows.
    static int rowLevel(const SecurityViewModel& view, const std::string& tool) {
        const auto& rows = view.toolRows().rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].toolName == tool)
                return view.toolRows()
                    .data(view.toolRows().index(static_cast<int>(i)),
                          SecurityToolListModel::LevelRole)
                    .toInt();
        ADD_FAILURE() << "no row " << tool;
        return -1;
    }
    static int rowOf(const SecurityViewModel& view, const std::string& tool) {
        const auto& rows = view.toolRows().rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].toolName == tool) return static_cast<int>(i);
        return -1;
    }
    // What "Always Allow" in the approval prompt does to the file.
    void allowAlwaysByApproval(const std::string& tool) {
        std::optional<std::filesystem::path> aside;
        auto record = remote::MCPPolicyStore::loadForChange(paths(), loop.now(), aside);
        record.tools[tool] = "always";
        record.save(paths());
    }
};

TEST_F(SecurityViewModelTest, ToolsAreGroupedByCategoryInTableOrder) {
    const auto view = viewModel(Refresh::whenAsked);
    const auto& rows = view->toolRows().rows();
    ASSERT_EQ(rows.size(), 54u);
    std::vector<std::string> categories;
    for (const auto& row : rows)
        if (categories.empty() || categories.back() != row.category)
            categories.push_back(row.category);
    EXPECT_EQ(categories, categoryOrder()) << "each category once, in order";
    EXPECT_EQ(rows[0].toolName, "screenshot");
    EXPECT_EQ(rows[6].toolName, "check_policy") << "the Observe tools of the table's end follow";
    EXPECT_EQ(rows.back().toolName, "shortcuts_view");
    EXPECT_EQ(view->levelNames(), (QStringList{"Permissive", "Balanced", "Strict", "Lockdown"}));
    EXPECT_EQ(view->levelSummary(), "Safe tools allowed, risky tools ask");
}

TEST_F(SecurityViewModelTest, OneToolLeavesThePresetAndAPresetMovesEveryPickerAtOnce) {
    const auto area = viewModel(Refresh::whileShown);
    const auto picker = viewModel(Refresh::whenAsked);
    area->chooseToolLevel(rowOf(*area, "click"), 0);
    EXPECT_EQ(rowLevel(*area, "click"), 0);
    EXPECT_EQ(rowLevel(*picker, "click"), 0);
    EXPECT_EQ(picker->globalLevel(), 1) << "still Balanced, though the tools no longer match it";
    EXPECT_EQ(storedPolicy()["globalLevel"], "balanced");

    picker->chooseLevel(3);
    EXPECT_EQ(area->globalLevel(), 3);
    EXPECT_EQ(area->levelSummary(), "All tools blocked");
    EXPECT_EQ(rowLevel(*area, "click"), 2);
    EXPECT_EQ(rowLevel(*area, "screenshot"), 2);
    // Out-of-range choices change nothing.
    picker->chooseLevel(4);
    area->chooseToolLevel(54, 0);
    area->chooseToolLevel(0, 3);
    EXPECT_EQ(area->globalLevel(), 3);
    EXPECT_EQ(storedPolicy()["tools"]["screenshot"], "deny");
}

TEST_F(SecurityViewModelTest, AnAlwaysAllowFromTheApprovalShowsAtOnceOrWithinFiveSeconds) {
    const auto area = viewModel(Refresh::whileShown);
    ASSERT_EQ(rowLevel(*area, "click"), 1);

    allowAlwaysByApproval("click");
    notifications.post(remote::mcpPolicyDidChange);
    EXPECT_EQ(rowLevel(*area, "click"), 0) << "the notification reloads at once";

    allowAlwaysByApproval("type_text");  // posted by nobody
    loop.advanceBy(std::chrono::milliseconds(4900));
    EXPECT_EQ(rowLevel(*area, "type_text"), 1);
    loop.advanceBy(std::chrono::milliseconds(100));
    EXPECT_EQ(rowLevel(*area, "type_text"), 0) << "the timer reloads every 5 s";

    // The picker alone neither polls nor listens.
    area->stopFollowing();
    const auto picker = viewModel(Refresh::whenAsked);
    allowAlwaysByApproval("press_key");
    notifications.post(remote::mcpPolicyDidChange);
    loop.advanceBy(std::chrono::seconds(30));
    EXPECT_EQ(rowLevel(*picker, "press_key"), 1);
    picker->reload();
    EXPECT_EQ(rowLevel(*picker, "press_key"), 0) << "it reads again when shown";
}

TEST_F(SecurityViewModelTest, AuditRowsSayHowEachCallEndedOnOneLine) {
    writeAudit(
        auditLine("click", "allowed") +
        auditLine("type_text", "rate_limited", R"(,"args":["a","b"],"code":"RATE_LIMITED")") +
        auditLine("press_key", "denied", R"(,"args":["line\none"])") +
        R"({"decision":"denied","tool":"mouse_move","args":{"x":1}})"
        "\n");
    const auto area = viewModel(Refresh::whileShown);
    const auto& list = area->auditRows();
    ASSERT_EQ(list.rowCount(), 4);
    std::vector<SecurityAuditListModel::Row> rows;
    for (int i = 0; i < list.rowCount(); ++i)
        rows.push_back(list.row(i));
    EXPECT_EQ(area->auditCountText(), "4 entries");
    EXPECT_EQ(rows[0].toolName, "mouse_move");
    EXPECT_EQ(rows[0].parameters, "");
    EXPECT_EQ(rows[0].agent, "");
    EXPECT_EQ(rows[1].parameters, "line one");
    EXPECT_EQ(rows[2].resultText, "denied");
    EXPECT_EQ(rows[2].resultColor, "#c01c28");
    EXPECT_EQ(rows[2].parameters, "a, b [RATE_LIMITED]");
    EXPECT_EQ(rows[3].resultText, "allowed");
    EXPECT_EQ(rows[3].resultColor, "#26a269");
    EXPECT_EQ(rows[3].agent, "cursor");

    // A line without a time shows the moment of reading, anew each time.
    const auto before = rows[0].time;
    loop.advanceBy(std::chrono::seconds(5));
    EXPECT_NE(area->auditRows().row(0).time, before);

    // What the view shows of an answered call.
    const std::vector<std::pair<AuditResult, std::pair<QString, QString>>> asked{
        {AuditResult::asked(true), {"asked → allowed", "#e66100"}},
        {AuditResult::asked(false), {"asked → denied", "#c01c28"}}};
    for (const auto& [result, shown] : asked)
        EXPECT_EQ(SecurityAuditListModel::shownResult(result), shown);
}

TEST_F(SecurityViewModelTest, ClearingWithoutAFileEmptiesTheListAndDoesNothingElse) {
    const auto area = viewModel(Refresh::whileShown);
    area->clearAuditLog();
    EXPECT_TRUE(area->auditEmpty());
    EXPECT_EQ(area->auditCountText(), "0 entries");
    EXPECT_FALSE(std::filesystem::exists(auditFile()));
    EXPECT_FALSE(std::filesystem::exists(policyFile()));
    EXPECT_TRUE(alerts.shown().empty());
}

TEST_F(SecurityViewModelTest, AtMost500EntriesShow) {
    std::string text;
    for (int i = 0; i < 700; ++i)
        text += auditLine("t" + std::to_string(i), "allowed");
    writeAudit(text);
    const auto area = viewModel(Refresh::whileShown);
    EXPECT_EQ(area->auditCountText(), "500 entries");
    EXPECT_EQ(area->auditRows().row(0).toolName, "t699");
}

// A failed audit write shows in the area, the one already shown included,
// until a write works again.
TEST_F(SecurityViewModelTest, AFailedAuditWriteShowsUntilTheLinesAreWrittenAgain) {
    const auto area = viewModel(Refresh::whileShown);
    int changes = 0;
    QObject::connect(area.get(), &SecurityViewModel::changed, [&] { ++changes; });
    EXPECT_EQ(area->auditWriteWarning(), "");
    manager().setAuditWriteFailure("/data/mcp-audit.jsonl: No space left on device");
    EXPECT_EQ(area->auditWriteWarning(),
              "The MCP audit log could not be written (/data/mcp-audit.jsonl: No space left on "
              "device). Its new lines are kept and written as soon as the file can be written.");
    EXPECT_EQ(changes, 1);
    manager().setAuditWriteFailure("/data/mcp-audit.jsonl: No space left on device");
    EXPECT_EQ(changes, 1) << "the same cause again changes nothing";
    EXPECT_EQ(viewModel(Refresh::whenAsked)->auditWriteWarning(), area->auditWriteWarning());
    manager().setAuditWriteFailure(std::nullopt);
    EXPECT_EQ(area->auditWriteWarning(), "");
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(alerts.shown().empty());
}

class SecurityRouteTest : public testing::EditorWindowFixture {
protected:
    SecurityManager manager{{platform::AppPaths::rootedAt(root.path()), loop, alerts}};
    std::unique_ptr<SecurityViewModel> picker = std::make_unique<SecurityViewModel>(
        SecurityViewModel::Dependencies{manager, loop, notifications},
        SecurityViewModel::Refresh::whenAsked);
};

TEST_F(SecurityRouteTest, ThePickersLinkOpensTheEditorOnTheSecurityArea) {
    security = &manager;
    const auto requests = record(EditorNotifications::openEditorRequested);
    // Asked while no editor is open: the editor that opens on it shows the area.
    picker->openEditorSecurity();
    ASSERT_EQ(requests->size(), 1u);
    EXPECT_EQ(platform::textValue(requests->front(), "auxSection"), "security");
    auto& editor = open();
    EXPECT_EQ(editor.selectedAuxSection(), "security");
    loop.runUntilIdle();  // an area shows on the next turn
    EXPECT_EQ(editor.displayedAuxSection(), "security");
    ASSERT_NE(editor.securityView(), nullptr);
    EXPECT_EQ(editor.securityView()->toolRows().rowCount(), 54);

    editor.selectSidebarKey("log");
    loop.runUntilIdle();
    EXPECT_EQ(editor.securityView(), nullptr);
    picker->openEditorSecurity();  // and while it is open
    loop.runUntilIdle();
    EXPECT_EQ(editor.displayedAuxSection(), "security");
    EXPECT_NE(editor.securityView(), nullptr);

    // A later editor opens where it is told, not on an old request.
    view = makeViewModel();
    view->appeared();
    loop.runUntilIdle();
    EXPECT_NE(view->selectedAuxSection(), "security");
}

}  // namespace
}  // namespace qivra::editor
