#include <gtest/gtest.h>

#include <unordered_set>

#include "editor/shell/EditorNavigation.h"
#include "editor/shell/EditorNotifications.h"
#include "platform/notifications/NotificationCenter.h"

namespace qivra::editor {
namespace {

TEST(EditorNavigation, MainTabIsMadeOnlyFromItsThreeRawValues) {
    EXPECT_EQ(mainTabFromRaw(0), MainTab::shortcuts);
    EXPECT_EQ(mainTabFromRaw(2), MainTab::palettes);
    EXPECT_EQ(mainTabFromRaw(3), std::nullopt);
    EXPECT_EQ(mainTabFromRaw(-1), std::nullopt);
}

TEST(EditorNavigation, SelectionsAreEqualByCaseAndContext) {
    const auto five = SidebarSelection::context(5);
    EXPECT_EQ(five, SidebarSelection::context(5));
    EXPECT_NE(five, SidebarSelection::context(6));
    EXPECT_NE(SidebarSelection::showAllItems(), SidebarSelection::universal());
    std::unordered_set<SidebarSelection> rows{five, SidebarSelection::context(5),
                                              SidebarSelection::context(6),
                                              SidebarSelection::showAllItems()};
    for (auto area : {AuxSection::log, AuxSection::coach, AuxSection::speech, AuxSection::teach,
                      AuxSection::canvas, AuxSection::security}) {
        EXPECT_NE(SidebarSelection::area(area), five);
        EXPECT_EQ(SidebarSelection::area(area).auxSection(), area);
        rows.insert(SidebarSelection::area(area));
    }
    EXPECT_EQ(rows.size(), 9u);
    EXPECT_EQ(five.contextID(), EntityID(5));
    EXPECT_EQ(five.auxSection(), std::nullopt);
    EXPECT_EQ(SidebarSelection::universal().auxSection(), std::nullopt);
}

TEST(EditorNavigation, AreaNamesAreExact) {
    EXPECT_EQ(auxSectionNamed("log"), AuxSection::log);
    EXPECT_EQ(auxSectionNamed("security"), AuxSection::security);
    EXPECT_EQ(auxSectionNamed("Log"), std::nullopt);
    EXPECT_EQ(auxSectionName(AuxSection::teach), "teach");
}

// Observers see typed values: a value of another type reads as missing, so
// an integer under "auxSection" selects nothing and a flag reaches "enabled".
TEST(EditorNotifications, UserInfoValuesKeepTheirType) {
    platform::NotificationCenter center;
    std::vector<platform::UserInfo> seen;
    auto open = center.observe(EditorNotifications::openEditorRequested,
                               [&](const platform::UserInfo& info) { seen.push_back(info); });
    auto updates = center.observe(EditorNotifications::automaticUpdatesChanged,
                                  [&](const platform::UserInfo& info) { seen.push_back(info); });
    center.post(EditorNotifications::openEditorRequested, {{"auxSection", "log"}});
    center.post(EditorNotifications::openEditorRequested, {{"auxSection", 3}});
    center.post(EditorNotifications::automaticUpdatesChanged, {{"enabled", false}});
    center.post(EditorNotifications::automaticUpdatesChanged, {{"enabled", "false"}});

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(platform::textValue(seen[0], "auxSection"), "log");
    EXPECT_EQ(platform::textValue(seen[1], "auxSection"), std::nullopt);
    EXPECT_EQ(platform::integerValue(seen[1], "auxSection"), 3);
    EXPECT_EQ(platform::flagValue(seen[2], "enabled"), false);
    EXPECT_EQ(platform::flagValue(seen[3], "enabled"), std::nullopt);
    EXPECT_EQ(platform::flagValue(seen[3], "missing"), std::nullopt);
    EXPECT_EQ(platform::numberValue({{"x", 2.5}}, "x"), 2.5);
    EXPECT_EQ(platform::numberValue({{"x", 2}}, "x"), std::nullopt);
}

}  // namespace
}  // namespace qivra::editor
