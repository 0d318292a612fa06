#include <gtest/gtest.h>

#include "coach-agent/CoachRadar.h"
#include "engine/EditorDeepLink.h"

namespace qivra {
namespace {

TEST(EditorDeepLinkCommand, ReadsGuideLinksAndRefusesEverythingElse) {
    using C = EditorDeepLinkCommand;
    const std::vector<std::pair<const char*, std::optional<C>>> cases{
        {"qivra://editor?guide=Create-Launch-Shortcut&app=%20Mail%20", C{"Mail", std::nullopt}},
        {"other://editor?guide=create-launch-shortcut&app=Mail", C{"Mail", std::nullopt}},
        {"qivra://Editor?guide=create-launch-shortcut&app=Mail", C{"Mail", std::nullopt}},
        {"qivra://editor?guide=create-launch-shortcut&App=Mail", std::nullopt},
        {"qivra://editor?guide=create-launch-shortcut&app=Mail&hotkey=", C{"Mail", ""}},
        {"qivra://editor?guide=create-launch-shortcut&app=Mail&hotkey=%20", C{"Mail", ""}},
        {"qivra://editor?guide=other&app=Mail", std::nullopt},
        {"qivra://editor?guide=create-launch-shortcut", std::nullopt},
        {"qivra://editor?guide=create-launch-shortcut&app=%20", std::nullopt},
        {"qivra://editor?guide=create-launch-shortcut&app", std::nullopt},
        {"qivra://editor?guide=create-launch-shortcut&app=A&app=B", C{"A", std::nullopt}},
        {"qivra://editor?guide=create-launch-shortcut&app=Mail&hotkey=%E2%8C%83%E2%8C%A5%E2%87%A7M",
         C{"Mail", "⌃⌥⇧M"}},
        {"qivra://run?guide=create-launch-shortcut&app=Mail", std::nullopt},
        {"qivra:editor?guide=create-launch-shortcut&app=Mail", std::nullopt},
        {"qivra://editor?guide=create-launch-shortcut&app=%ZZ", std::nullopt},
        {"qivra://editor?guide=create-launch-shortcut&app=%FF", std::nullopt},
        {"qivra://editor?guide=create-launch-shortcut&app=Mail Mail", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [url, command] : cases)
        EXPECT_EQ(EditorDeepLinkCommand::from(url), command) << url;
}

TEST(EditorDeepLinkCommand, ReadsBackTheLinkTheCoachBuilds) {
    EXPECT_EQ(editorGuideLink("Mail", ""), "qivra://editor?guide=create-launch-shortcut&app=Mail");
    const auto link = editorGuideLink("Field & Demo=1", "⌃⌥⇧F");
    EXPECT_EQ(EditorDeepLinkCommand::from(link), (EditorDeepLinkCommand{"Field & Demo=1", "⌃⌥⇧F"}));
}

TEST(EditorGuide, ProgressFollowsTheFirstConditionThatHolds) {
    using T = EditorGuideTarget;
    const std::vector<std::tuple<bool, bool, bool, int, T>> cases{
        {true, true, true, 3, T::saveAndActivateButton},
        {true, false, false, 3, T::saveAndActivateButton},
        {false, true, true, 2, T::hotkeyAddButton},
        {false, true, false, 2, T::hotkeyRecorder},
        {false, false, true, 1, T::launcherAddButton},
        {false, false, false, 1, T::launcherAddButton},
    };
    for (const auto& [launcher, configuring, recorded, step, target] : cases) {
        const auto progress = EditorGuideState::progress(launcher, configuring, recorded);
        EXPECT_EQ(progress.currentStep, step);
        EXPECT_EQ(progress.totalSteps, 3);
        EXPECT_EQ(progress.target, target);
    }
    EXPECT_EQ(EditorGuideState::progress(false, true, false).title, "Record The Hotkey");
    EXPECT_EQ(editorGuideTarget("hotkeyRecorder"), T::hotkeyRecorder);
    EXPECT_EQ(editorGuideTarget("HotkeyRecorder"), std::nullopt);
}

TEST(EditorDeepLinkCenter, KeepsThePendingCommandAndAnnouncesGuideChanges) {
    platform::NotificationCenter notifications;
    int updates = 0;
    const auto registration =
        notifications.observe(std::string(qvEditorGuideUpdated), [&](const auto&) { ++updates; });
    EditorDeepLinkCenter center(notifications);
    center.queue(EditorDeepLinkCommand{"Mail", std::nullopt});
    center.queue(std::nullopt);  // a link that is no guide link replaces it
    EXPECT_EQ(center.takePendingCommand(), std::nullopt);
    center.queue(EditorDeepLinkCommand{"Mail", "⌃⌥⇧M"});
    EXPECT_EQ(center.takePendingCommand(), (EditorDeepLinkCommand{"Mail", "⌃⌥⇧M"}));
    EXPECT_EQ(center.pendingCommand(), std::nullopt);

    const EditorGuideState guide{EntityID(7), "Mail", "⌃⌥⇧M"};
    center.activateGuide(guide);
    center.activateGuide(guide);
    EXPECT_EQ(updates, 2);
    center.clearGuide(EntityID(8));
    EXPECT_EQ(center.activeGuide(), guide);
    EXPECT_EQ(updates, 2);
    center.clearGuide(EntityID(7));
    EXPECT_EQ(center.activeGuide(), std::nullopt);
    EXPECT_EQ(updates, 3);
}

TEST(CoachRadarPlanner, OffersNoticesWhereAnAreaIsEmptyOrUnfamiliar) {
    using D = CoachRadarDestination;
    const auto notice = [](D destination, int shortcuts, int menus, int palettes) {
        return CoachRadarPlanner::notice(destination, {shortcuts, menus, palettes, 9, 9, true});
    };
    EXPECT_EQ(notice(D::shortcuts, 0, 0, 0)->posterTitle, "Your First Shortcut");
    EXPECT_EQ(notice(D::shortcuts, 1, 0, 0), std::nullopt);
    EXPECT_EQ(notice(D::menus, 0, 1, 0)->title, "Menus are unexplored territory");
    const auto organised = notice(D::menus, 0, 2, 0);
    EXPECT_EQ(organised->title, "Menus organize your automation");
    EXPECT_EQ(organised->message, notice(D::menus, 0, 0, 0)->message);
    EXPECT_EQ(organised->posterSteps.size(), 4u);
    EXPECT_EQ(notice(D::palettes, 0, 0, 0)->title, "Palettes are a different style of control");
    EXPECT_EQ(notice(D::palettes, 0, 0, 1)->title, "Palettes are your floating toolboxes");
    EXPECT_EQ(notice(D::palettes, 0, 0, 0)->prompt, notice(D::palettes, 0, 0, 1)->prompt);
    for (const auto quiet : {D::coach, D::canvas, D::log})
        EXPECT_EQ(notice(quiet, 0, 0, 0), std::nullopt);
    for (const auto always : {D::speech, D::teach, D::security}) {
        EXPECT_EQ(CoachRadarPlanner::notice(always, {}), notice(always, 5, 5, 5));
        EXPECT_TRUE(notice(always, 5, 5, 5));
    }
    EXPECT_EQ(coachRadarDestination("security"), D::security);
    EXPECT_EQ(coachRadarDestination("Security"), std::nullopt);
    EXPECT_EQ(areaName(D::log), "Activity Log");
}

}  // namespace
}  // namespace qivra
