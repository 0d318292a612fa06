#include "plugins/apps-windows-ui/applications/ApplicationPlugin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/sim/SimPopupMenuPresenter.h"
#include "platform/sim/SimWorkspace.h"
#include "tests/plugins/WorkerRun.h"
#include "tests/support/TempFolder.h"

namespace qivra::plugins {
namespace {

using nlohmann::json;
using platform::SimWorkspace;
using testing::runOnWorker;

json app(int pid, const std::string& name, double launched, const std::string& quit = "quits") {
    return {{"pid", pid},
            {"id", "org.example." + name},
            {"name", name},
            {"path", "/usr/share/applications/org.example." + name + ".desktop"},
            {"launched", launched},
            {"quit", quit}};
}

// Alpha, Beta, Gamma and Delta, launched in that order; Beta asks to save.
json desktop(int front = 101) {
    return {{"front", front},
            {"apps",
             {app(101, "Alpha", 10), app(102, "Beta", 20, "asks to save"), app(103, "Gamma", 30),
              app(104, "Delta", 40)}}};
}

class ApplicationPluginTest : public ::testing::Test {
protected:
    void use(const json& fixture) {
        plugin.reset();
        workspace = SimWorkspace::fromFixture(fixture);
        plugin = std::make_unique<ApplicationPlugin>(loop, *workspace, record, &menus);
    }
    auto run(AnyCodableMap data) {
        return runOnWorker(loop, [&] { return plugin->execute(data, {}); });
    }
    auto command(ApplicationCommand code, AnyCodableMap more = {}) {
        more["actionType"] = AnyCodable(static_cast<std::int64_t>(code));
        return run(more);
    }
    std::int32_t frontPid() const {
        const auto front = workspace->frontmostApplication();
        return front ? front->pid : 0;
    }
    bool runs(std::int32_t pid) const { return workspace->application(pid).has_value(); }
    std::vector<std::string> namesOf(const std::vector<platform::RunningApplication>& apps) {
        std::vector<std::string> names;
        for (const auto& a : apps)
            names.push_back(a.localizedName.value_or(""));
        return names;
    }

    platform::VirtualTimeLoop loop;
    FrontApplicationRecord record;
    platform::SimPopupMenuPresenter menus;
    std::unique_ptr<SimWorkspace> workspace;
    std::unique_ptr<ApplicationPlugin> plugin;
};

TEST_F(ApplicationPluginTest, ReadsTheCommandCodeLikeTheDataModel) {
    use(desktop());
    const std::vector<std::pair<AnyCodableMap, std::optional<ApplicationCommand>>> cases = {
        {{}, ApplicationCommand::launch},
        {{{"actionType", AnyCodable("7")}}, ApplicationCommand::showFront},
        {{{"actionType", AnyCodable(true)}}, ApplicationCommand::launch},
        {{{"actionType", AnyCodable(3.9)}}, ApplicationCommand::recentMenu},
        {{{"actionType", AnyCodable(AnyCodable::Array{})},
          {"Action", AnyCodable(std::int64_t{14})}},
         ApplicationCommand::quitFront},
        {{{"actionType", AnyCodable(std::int64_t{0})}}, std::nullopt},
        {{{"actionType", AnyCodable(std::int64_t{23})}}, std::nullopt},
    };
    for (const auto& [data, expected] : cases)
        EXPECT_EQ(ApplicationPlugin::resolvedCommand(data), expected);
    EXPECT_EQ(info(ApplicationCommand::switchTo).title, std::string("Switch to Application\u2026"));

    const AnyCodableMap zero{{"actionType", AnyCodable(std::int64_t{0})}};
    EXPECT_EQ(plugin->validate(zero),
              "Unknown application command 0. Choose a command from the menu.");
    EXPECT_EQ(run(zero).result.failureMessage(), "Unknown application action type: 0");
}

TEST_F(ApplicationPluginTest, ValidatesTheTargetOfEachCommand) {
    use(desktop());
    const auto code = [](std::int64_t c) { return AnyCodable(c); };
    const std::vector<std::pair<AnyCodableMap, std::optional<std::string>>> cases = {
        {{}, "Choose the application to launch with Browse Apps."},
        {{{"actionType", code(1)},
          {"applicationPath", AnyCodable(" \t")},
          {"appName", AnyCodable("Safari")}},
         "Choose the application to launch with Browse Apps."},
        {{{"actionType", code(6)},
          {"applicationPath", AnyCodable(" \t")},
          {"appName", AnyCodable("Safari")}},
         std::nullopt},
        {{{"actionType", code(16)}}, "Choose the target application with Browse Apps."},
        // A number under the first key is passed over for the next alias.
        {{{"actionType", code(1)}, {"applicationPath", code(5)}, {"AppPath", AnyCodable("/x")}},
         std::nullopt},
        {{{"actionType", code(11)}}, std::nullopt},
    };
    for (const auto& [data, expected] : cases)
        EXPECT_EQ(plugin->validate(data), expected);
}

TEST_F(ApplicationPluginTest, QuitWaitsForAnApplicationAskingToSaveAndForceEndsIt) {
    use(desktop(102));
    const auto polite = command(ApplicationCommand::quitFront);
    EXPECT_EQ(polite.result.failureMessage(),
              "Beta did not quit (it may be asking to save documents). Turn on Force to quit "
              "without asking.");
    EXPECT_NEAR(polite.seconds, 12, 0.25);
    EXPECT_TRUE(runs(102));

    const auto forced =
        command(ApplicationCommand::quitFront, {{"force", AnyCodable(std::int64_t{1})}});
    EXPECT_EQ(forced.result.output(), "Quit Beta.");
    EXPECT_FALSE(runs(102));
}

TEST_F(ApplicationPluginTest, QuitBackgroundReportsWhatQuitAndWhatStillRuns) {
    json fixture = desktop(104);
    fixture["apps"] = {app(101, "Alpha", 10), app(102, "Beta", 20),
                       app(103, "Gamma", 30, "asks to save"), app(104, "Delta", 40)};
    use(fixture);
    const auto outcome = command(ApplicationCommand::quitBackground);
    EXPECT_EQ(outcome.result.output(),
              "Quit Alpha and Beta.\nStill running: Gamma (may be asking to save documents).");
    EXPECT_TRUE(runs(104));
    EXPECT_TRUE(runs(103));
}

TEST_F(ApplicationPluginTest, HidesAndShowsTheBackgroundApplications) {
    json fixture = desktop(101);
    fixture["apps"] = {app(101, "Alpha", 10), app(102, "Beta", 20), app(103, "Gamma", 30)};
    use(fixture);
    EXPECT_EQ(command(ApplicationCommand::hideBackground).result.output(), "Hid Beta and Gamma.");
    EXPECT_TRUE(workspace->application(102)->hidden);
    EXPECT_FALSE(workspace->application(101)->hidden);
    EXPECT_EQ(command(ApplicationCommand::showBackground).result.output(),
              "Showed Beta and Gamma.");
    EXPECT_FALSE(workspace->application(103)->hidden);
    EXPECT_EQ(command(ApplicationCommand::showBackground).result.output(),
              "No hidden background applications to show.");

    EXPECT_EQ(command(ApplicationCommand::hideFront).result.output(), "Hid Alpha.");
    EXPECT_TRUE(workspace->application(101)->hidden);
    EXPECT_EQ(command(ApplicationCommand::showFront).result.kind(), PluginResult::Kind::success);
    EXPECT_FALSE(workspace->application(101)->hidden);
    EXPECT_EQ(frontPid(), 101);
}

TEST_F(ApplicationPluginTest, SwitchesByLaunchOrderSkippingASecondFrontInstance) {
    json second = app(205, "Beta", 25);
    use({{"front", 102},
         {"apps", {app(101, "Alpha", 10), app(102, "Beta", 20), second, app(103, "Gamma", 30)}}});
    EXPECT_TRUE(command(ApplicationCommand::switchNext).result.isSuccess());
    EXPECT_EQ(frontPid(), 103);
    workspace->bringToFront(102);
    EXPECT_TRUE(command(ApplicationCommand::switchPrevious).result.isSuccess());
    EXPECT_EQ(frontPid(), 101);

    use({{"apps", json::array()}});
    EXPECT_EQ(command(ApplicationCommand::switchNext).result.failureMessage(),
              "No applications running");
}

TEST_F(ApplicationPluginTest, SwitchToPreviousFrontTogglesBetweenTwoApplications) {
    use(desktop(0));
    EXPECT_EQ(command(ApplicationCommand::switchToPreviousFront).result.failureMessage(),
              "No previous application to switch to");
    workspace->bringToFront(101);
    workspace->bringToFront(102);
    for (const std::int32_t expected : {101, 102, 101}) {
        EXPECT_TRUE(command(ApplicationCommand::switchToPreviousFront).result.isSuccess());
        EXPECT_EQ(frontPid(), expected);
    }
    workspace->quit(102);
    EXPECT_EQ(command(ApplicationCommand::switchToPreviousFront).result.failureMessage(),
              "The previous front application (Beta) isn't running.");
}

TEST_F(ApplicationPluginTest, SavesTheFrontApplicationAndSwitchesBackToIt) {
    use(desktop(101));
    EXPECT_EQ(command(ApplicationCommand::switchToSaved).result.failureMessage(),
              "No saved application to switch to. Run Save Front Application first.");
    EXPECT_EQ(command(ApplicationCommand::saveFront).result.output(),
              "Saved Alpha. Switch to Saved Application will bring it back.");
    workspace->bringToFront(103);
    EXPECT_TRUE(command(ApplicationCommand::switchToSaved).result.isSuccess());
    EXPECT_EQ(frontPid(), 101);
    workspace->quit(101);
    EXPECT_EQ(command(ApplicationCommand::switchToSaved).result.failureMessage(),
              "The previous saved application isn't running.");
}

TEST_F(ApplicationPluginTest, RelaunchesWithANewPidButNeverKillsUnsavedWorkWithoutForce) {
    use(desktop(101));
    EXPECT_EQ(command(ApplicationCommand::relaunchFront).result.output(), "Relaunched Alpha.");
    const auto alpha = workspace->frontmostApplication();
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->localizedName, "Alpha");
    EXPECT_NE(alpha->pid, 101);
    EXPECT_FALSE(runs(101));

    const auto one = command(ApplicationCommand::relaunchOne, {{"appName", AnyCodable("gamma")}});
    EXPECT_EQ(one.result.kind(), PluginResult::Kind::success);
    EXPECT_FALSE(runs(103));

    workspace->bringToFront(102);
    const auto polite = command(ApplicationCommand::relaunchFront);
    EXPECT_EQ(polite.result.failureMessage(),
              "Beta did not quit (it may be asking to save documents). Turn on Force to quit "
              "without asking.");
    EXPECT_NEAR(polite.seconds, 12, 0.25);
    EXPECT_TRUE(runs(102));
    for (const auto& call : workspace->calls())
        EXPECT_NE(call, "forceQuit 102");

    const auto forced = command(ApplicationCommand::relaunchFront, {{"Force", AnyCodable(true)}});
    EXPECT_EQ(forced.result.output(), "Relaunched Beta.");
    EXPECT_FALSE(runs(102));
}

TEST_F(ApplicationPluginTest, LaunchesOnlyNamedFilesAndReportsMissingOnes) {
    testing::TempFolder folder;
    const std::string bundle = (folder.path() / "org.example.Editor.desktop").string();
    std::ofstream(bundle) << "[Desktop Entry]\n";
    // A file named like the bare query in the working folder is never run.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    std::ofstream("Editor") << "#!/bin/sh\n";
    use({{"apps", json::array()},
         {"installed", {{{"id", "org.example.Editor"}, {"name", "Editor"}, {"path", bundle}}}}});

    EXPECT_EQ(command(ApplicationCommand::launch, {{"applicationPath", AnyCodable("~/Apps/x")}})
                  .result.failureMessage(),
              "The application \"~/Apps/x\" can't be found.");
    EXPECT_EQ(command(ApplicationCommand::launch, {{"applicationPath", AnyCodable("Editor")}})
                  .result.failureMessage(),
              "The application \"Editor\" can't be found.");
    EXPECT_EQ(command(ApplicationCommand::switchTo, {{"appName", AnyCodable("Editor")}})
                  .result.failureMessage(),
              "Application 'Editor' not found");
    EXPECT_EQ(command(ApplicationCommand::launch, {{"applicationPath", AnyCodable("-rf;ls")}})
                  .result.failureMessage(),
              "The application \"-rf;ls\" can't be found.");
    std::filesystem::current_path(previous);

    const auto launched = command(ApplicationCommand::launch, {{"AppPath", AnyCodable(bundle)}});
    EXPECT_EQ(launched.result.kind(), PluginResult::Kind::success);
    const auto editor = workspace->frontmostApplication();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->localizedName, "Editor");
    // A second launch brings the running instance forward.
    EXPECT_TRUE(
        command(ApplicationCommand::launch, {{"AppPath", AnyCodable(bundle)}}).result.isSuccess());
    EXPECT_EQ(workspace->runningApplications().size(), 1u);
}

TEST_F(ApplicationPluginTest, RunningMenuListsByOrderAndChecksTheFront) {
    use(desktop(102));
    menus.dismissNext();
    EXPECT_EQ(command(ApplicationCommand::runningMenu).result.kind(), PluginResult::Kind::success);
    ASSERT_EQ(menus.shownMenus().size(), 1u);
    std::vector<std::string> titles;
    std::vector<std::string> checked;
    for (const auto& item : menus.shownMenus()[0]) {
        titles.push_back(item.title);
        if (item.checked) checked.push_back(item.title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Delta", "Gamma", "Beta", "Alpha"}));
    EXPECT_EQ(checked, (std::vector<std::string>{"Beta"}));
    EXPECT_TRUE(workspace->calls().empty());

    json fixture = desktop(101);
    fixture["apps"].push_back(app(105, "aardvark", 50));
    use(fixture);
    menus.chooseNext({"Gamma"});
    command(ApplicationCommand::runningMenu, {{"order", AnyCodable(std::int64_t{1})}});
    titles.clear();
    for (const auto& item : menus.shownMenus().back())
        titles.push_back(item.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"aardvark", "Alpha", "Beta", "Delta", "Gamma"}));
    EXPECT_EQ(frontPid(), 103);
}

TEST_F(ApplicationPluginTest, RecentMenuOpensQuitApplicationsAndHidesTheRestLater) {
    json fixture = desktop(101);
    fixture["apps"] = {app(101, "Alpha", 10), app(102, "Beta", 20)};
    fixture["installed"] = {{{"id", "org.example.Notes"},
                             {"name", "Notes"},
                             {"path", "/usr/share/applications/org.example.Notes.desktop"}}};
    use(fixture);
    workspace->launch({"org.example.Notes", "Notes",
                       "/usr/share/applications/org.example.Notes.desktop", 300,
                       platform::ActivationPolicy::Regular, false});
    workspace->bringToFront(300);
    workspace->bringToFront(102);
    workspace->quit(300);

    menus.chooseNext({"Notes"});
    command(ApplicationCommand::recentMenu, {{"hideOthers", AnyCodable(true)}});
    std::vector<std::string> titles;
    for (const auto& item : menus.shownMenus().back())
        titles.push_back(item.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Beta", "Alpha", "Notes"}));
    const auto notes = workspace->frontmostApplication();
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->localizedName, "Notes");
    EXPECT_FALSE(workspace->application(102)->hidden);
    loop.advanceBy(platform::seconds(0.25));
    EXPECT_TRUE(workspace->application(101)->hidden);
    EXPECT_TRUE(workspace->application(102)->hidden);
    EXPECT_FALSE(workspace->application(notes->pid)->hidden);

    // Entries whose application is neither running nor installed have no item.
    json gone = app(101, "Alpha", 10);
    gone["installed"] = false;
    use({{"apps", json::array({gone})}, {"front", 101}});
    workspace->quit(101);
    menus.dismissNext();
    command(ApplicationCommand::recentMenu);
    ASSERT_EQ(menus.shownMenus().back().size(), 1u);
    EXPECT_EQ(menus.shownMenus().back()[0].title, "No recent applications");
    EXPECT_FALSE(menus.shownMenus().back()[0].enabled);
}

TEST(RecentApplicationsTracker, KeepsTheFifteenMostRecentOthers) {
    SimWorkspace workspace("qivra-pro");
    FrontApplicationRecord record;
    RecentApplicationsTracker tracker(workspace, record);
    tracker.start();
    for (int pid = 1; pid <= 16; ++pid)
        workspace.launch({"app" + std::to_string(pid), "App", std::nullopt, pid,
                          platform::ActivationPolicy::Regular, false});
    workspace.launch(
        {"qivra-pro", "Qivra Pro", std::nullopt, 99, platform::ActivationPolicy::Regular, false});
    workspace.bringToFront(1);
    workspace.bringToFront(2);
    workspace.bringToFront(1);
    EXPECT_EQ(tracker.bundleIDs(), (std::vector<std::string>{"app1", "app2"}));
    workspace.bringToFront(99);
    EXPECT_EQ(tracker.bundleIDs().front(), "app1");
    EXPECT_EQ(record.currentFrontBundleID(), "app1");
    EXPECT_EQ(record.previousFrontBundleID(), "app2");
    for (int pid = 3; pid <= 16; ++pid)
        workspace.bringToFront(pid);
    const auto ids = tracker.bundleIDs();
    ASSERT_EQ(ids.size(), 15u);
    EXPECT_EQ(ids.front(), "app16");
    EXPECT_EQ(ids.back(), "app1");
}

}  // namespace
}  // namespace qivra::plugins
