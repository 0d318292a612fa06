#include <gtest/gtest.h>

#include "tests/mcp/tools/ScreenToolsRig.h"

namespace qivra::mcp {
namespace {

using nlohmann::json;

class ScreenReaderToolTest : public ::testing::Test, protected ScreenToolsRig {
protected:
    // Every text the tools answered, for the sentinel check.
    std::string answered;
    ToolResult call(ToolResult result) {
        answered += result.dump();
        return result;
    }
    void TearDown() override {
        EXPECT_EQ(answered.find(test::SimDesktop::secret), std::string::npos);
    }
};

TEST_F(ScreenReaderToolTest, TreeShowsControlsRedactsPasswordsAndEndsCycles) {
    const auto tree = reportOf(call(reader.readScreen({{"max_depth", 10}})));
    EXPECT_EQ(tree["application"], "Alpha");
    EXPECT_EQ(tree["pid"], 101);
    const auto window = tree["children"][0];
    EXPECT_EQ(window["title"], "Main");
    const auto& kids = window["children"];
    ASSERT_EQ(kids.size(), 5u);
    EXPECT_EQ(kids[1]["value"], "\u2022\u2022\u2022\u2022");
    EXPECT_EQ(kids[1]["redacted"], true);
    EXPECT_EQ(kids[1]["subrole"], "AXSecureTextField");
    EXPECT_EQ(kids[2]["identifier"], "search-box");
    EXPECT_EQ(kids[2]["description"], "Find in page");
    EXPECT_EQ(kids[2]["size"], (json{{"width", 200}, {"height", 24}}));
    // The group's child is the window above it: a leaf, not a loop.
    const auto& again = kids[4]["children"][0];
    EXPECT_EQ(again["title"], "Main");
    EXPECT_FALSE(again.contains("children"));
}

TEST_F(ScreenReaderToolTest, AnswersFromAReadAheadAsFromAWalk) {
    std::vector<json> answers;
    std::vector<int> reads;
    for (const bool readAheadFails : {true, false}) {
        test::SimDesktop other(test::SimDesktop::fixture());
        other.accessibility->setReadAheadFails(readAheadFails);
        ScreenReaderTool tool({*other.workspace, *other.accessibility, time});
        json answer = json::array();
        for (const json& arguments : {json{{"max_depth", 10}}, json{{"flatten", true}}})
            answer.push_back(reportOf(call(tool.readScreen(arguments))));
        answer.push_back(reportOf(call(tool.findElement({{"role", "AXButton"}}))));
        answers.push_back(std::move(answer));
        reads.push_back(other.accessibility->attributeReads());
        EXPECT_EQ(other.accessibility->readAheads(), readAheadFails ? 0 : 3);
    }
    EXPECT_EQ(answers[0], answers[1]);
    EXPECT_LT(reads[1], reads[0] / 4) << "the walks read what the read-ahead found";
}

TEST_F(ScreenReaderToolTest, DepthAndChildLimits) {
    for (const int depth : {0, -1}) {
        const auto node = reportOf(call(reader.readScreen({{"max_depth", depth}})));
        EXPECT_FALSE(node.contains("children")) << depth;
    }
    const auto none = reportOf(call(reader.readScreen({{"max_children", 0}})));
    EXPECT_EQ(none["children"], json::array());
    EXPECT_EQ(none["childCount"], 1);
    EXPECT_EQ(none["_truncated"], true);
    const auto negative = reportOf(call(reader.readScreen({{"max_children", -3}})));
    EXPECT_EQ(negative["children"], json::array());
    const auto two = reportOf(call(reader.readScreen({{"max_children", 2}, {"max_depth", 2}})));
    const auto& window = two["children"][0];
    EXPECT_EQ(window["children"].size(), 2u);
    EXPECT_EQ(window["childCount"], 5);
    EXPECT_FALSE(two.contains("_truncated"));
    // A huge depth is bounded: the answer still comes.
    EXPECT_EQ(reportOf(call(reader.readScreen({{"max_depth", 1e9}})))["pid"], 101);

    const auto flat = reportOf(call(reader.readScreen({{"flatten", true}, {"max_depth", -1}})));
    EXPECT_EQ(flat["count"], 0);
    const auto top = reportOf(call(reader.readScreen({{"flatten", true}, {"max_depth", 0}})));
    EXPECT_EQ(top["count"], 0);  // the application is a plain container
}

TEST_F(ScreenReaderToolTest, FlattenStopsAtFiveHundredAndFiltersByRole) {
    json rows = json::array();
    for (int i = 0; i < 70; ++i) {
        json row = {{"role", "AXRow"}, {"children", json::array()}};
        for (int j = 0; j < 9; ++j)
            row["children"].push_back({{"role", "AXCell"}, {"title", "c" + std::to_string(j)}});
        rows.push_back(row);
    }
    auto fixture = test::SimDesktop::fixture();
    fixture["accessibility"]["applications"][0]["windows"] = {
        {{"id", "big"},
         {"role", "AXWindow"},
         {"children", {{{"role", "AXTable"}, {"children", rows}}}}}};
    test::SimDesktop big(fixture);
    ScreenReaderTool bigReader({*big.workspace, *big.accessibility, time});
    const auto flat = reportOf(bigReader.readScreen({{"flatten", true}, {"max_depth", 10}}));
    EXPECT_EQ(flat["count"], 500);
    EXPECT_EQ(flat["elements"].size(), 500u);
    const auto cells =
        reportOf(bigReader.readScreen({{"flatten", true}, {"max_depth", 10}, {"role", "AXCell"}}));
    EXPECT_EQ(cells["count"], 500);
    EXPECT_EQ(cells["elements"][0]["depth"], 4);
    const auto password =
        reportOf(call(reader.readScreen({{"flatten", true}, {"role", "AXTextField"}})));
    ASSERT_EQ(password["count"], 2);
    EXPECT_EQ(password["elements"][0]["value"], "\u2022\u2022\u2022\u2022");
    EXPECT_EQ(password["elements"][0]["redacted"], true);
}

TEST_F(ScreenReaderToolTest, FindsByCriteriaButNeverByASecretValue) {
    struct Case {
        json arguments;
        int count;
    } cases[] = {
        {{{"role", "AXButton"}}, 2},
        {{{"title", "sav"}, {"app_name", "Alpha"}}, 1},
        {{{"value", "hunter"}}, 1},  // the search field only, never the password
        {{{"value", test::SimDesktop::secret}}, 0},
        {{{"title", "password"}}, 1},
        {{{"role", "AXWindow"}, {"app_name", "ALPHA"}}, 1},
        {{{"role", "AXWindow"}, {"app_name", "example.beta"}}, 2},
    };
    for (const auto& c : cases) {
        const auto report = reportOf(call(reader.findElement(c.arguments)));
        EXPECT_EQ(report["count"], c.count) << c.arguments.dump();
        for (const auto& match : report["matches"])
            if (match.value("title", "") == "Password") {
                EXPECT_EQ(match["redacted"], true);
            }
    }
    EXPECT_EQ(
        textOf(reader.findElement({})),
        "Error [INVALID_ARGS]: At least one search criterion required: role, title, or value");
    EXPECT_THROW(
        {
            try {
                reader.findElement({{"role", "AXButton"}, {"app_name", "Zeta"}});
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "Application 'Zeta' not found. Running: Alpha, Beta");
                throw;
            }
        },
        std::runtime_error);
}

TEST_F(ScreenReaderToolTest, ClickElementChecksIndexAndActionFirst) {
    EXPECT_EQ(textOf(reader.clickElement({{"role", "AXButton"}, {"index", 2}})),
              "Error [INVALID_ARGS]: index 2 out of range (found 2 matches)");
    EXPECT_EQ(textOf(reader.clickElement({{"title", "Password"}})),
              "Error [ACTION_UNSUPPORTED]: Element does not support 'AXPress'. Supported actions: "
              "(none). Fall back to coordinate click at the element's position.");
    EXPECT_EQ(textOf(reader.clickElement({{"title", "Save"}, {"action", "AXShowMenu"}})),
              "Error [ACTION_UNSUPPORTED]: Element does not support 'AXShowMenu'. Supported "
              "actions: AXPress. Fall back to coordinate click at the element's position.");
    EXPECT_EQ(desktop.accessibility->presses("save"), 0);
    EXPECT_EQ(textOf(reader.clickElement({{"role", "AXButton"}, {"title", "zzz"}, {"value", "q"}})),
              "Error [ELEMENT_NOT_FOUND]: No element matching role=AXButton, title~zzz, value~q in "
              "'Alpha'");
    const auto done = textOf(reader.clickElement({{"role", "AXButton"}, {"title", "save"}}));
    EXPECT_EQ(done.rfind("Performed AXPress. ", 0), 0u);
    EXPECT_EQ(json::parse(done.substr(19))["element"]["title"], "Save");
    EXPECT_EQ(desktop.accessibility->presses("save"), 1);
}

TEST_F(ScreenReaderToolTest, ClickMenuWalksTitlesExactly) {
    struct Case {
        json arguments;
        std::string text;
    } cases[] = {
        {{{"app_name", "Alpha"}, {"menu_path", {"File", "Save\u2026"}}},
         "Clicked menu: File \u2192 Save\u2026"},
        {{{"app_name", "Alpha"}, {"menu_path", {"File", "Export", "PDF"}}},
         "Clicked menu: File \u2192 Export \u2192 PDF"},
        {{{"app_name", "Alpha"}, {"menu_path", {"Edit"}}}, "Clicked menu: Edit"},
        {{{"app_name", "Alpha"}, {"menu_path", {"File", "Save..."}}},
         "Error [TOOL_FAILED]: Menu item 'Save...' not found at level 1. Available: Open\u2026, "
         "Save\u2026, Export"},
        {{{"app_name", "Alpha"}, {"menu_path", {"Edit", "Undo"}}},
         "Error [TOOL_FAILED]: Menu item 'Edit' has no submenu"},
        {{{"app_name", "alpha"}, {"menu_path", {"File"}}},
         "Error [TOOL_FAILED]: Application 'alpha' not found running"},
        {{{"app_name", "Alpha"}, {"menu_path", json::array()}},
         "Error [TOOL_FAILED]: Required: app_name and menu_path (non-empty array)"},
        {{{"app_name", "Alpha"}, {"menu_path", {"File", 3}}},
         "Error [TOOL_FAILED]: Required: app_name and menu_path (non-empty array)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textOf(reader.clickMenu(c.arguments)), c.text) << c.arguments.dump();
    EXPECT_EQ(desktop.accessibility->presses("save-item"), 1);
    EXPECT_EQ(desktop.accessibility->presses("pdf"), 1);
}

TEST_F(ScreenReaderToolTest, DeepTreesAndWideFansAreBounded) {
    json deep = {{"role", "AXButton"}, {"title", "Bottom"}};
    for (int i = 0; i < 200; ++i)
        deep = {{"role", "AXGroup"}, {"children", nlohmann::json::array({deep})}};
    auto fixture = test::SimDesktop::fixture();
    fixture["accessibility"]["applications"][0]["windows"] = {
        {{"id", "deep"},
         {"role", "AXWindow"},
         {"title", "Deep"},
         {"children", nlohmann::json::array({deep})}}};
    test::SimDesktop tall(fixture);
    ScreenReaderTool tallReader({*tall.workspace, *tall.accessibility, time});
    const auto tree = reportOf(tallReader.readScreen({{"max_depth", 100000}}));
    int levels = 0;
    for (const json* node = &tree; node->contains("children"); node = &(*node)["children"][0])
        ++levels;
    EXPECT_EQ(levels, ScreenReaderTool::maxLevels);
    EXPECT_EQ(reportOf(tallReader.readScreen({{"flatten", true}, {"max_depth", 100000}}))["count"],
              1);
}

}  // namespace
}  // namespace qivra::mcp
