#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <fstream>
#include <sstream>
#include <thread>

#include <X11/keysym.h>
#include <signal.h>
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/PosixProcessRunner.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/QtPopupMenuPresenter.h"
#include "plugins/apps-windows-ui/applications/ApplicationPlugin.h"
#include "tests/support/FakeEnvironment.h"
#include "tests/support/Openbox.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"

#include "tests/support/TestTree.h"
#include "tests/support/XTestKeys.h"

namespace qivra::plugins {
namespace {

using platform::RunningApplication;
using testing::waitUntil;

// The application commands against openbox on Xvfb, with the text field and
// the keeper (which refuses to close) installed as desktop entries.
class ApplicationDesktopTest : public ::testing::Test {
protected:
    ApplicationDesktopTest() {
        const auto entries = folder / "data/applications";
        std::filesystem::create_directories(entries);
        std::ofstream(entries / "org.example.Field.desktop")
            << "[Desktop Entry]\nType=Application\nName=Field\nExec="
            << qivra::testing::inBuildTree(QIVRA_TEST_TEXTFIELD).string() << " \""
            << (folder / "field.txt").string() << "\"\n";
        std::ofstream(entries / "org.example.Keeper.desktop")
            << "[Desktop Entry]\nType=Application\nName=Keeper\nExec="
            << qivra::testing::inBuildTree(QIVRA_TEST_KEEPER).string() << "\n";
        // Until openbox manages the screen, nothing can come to the front.
        EXPECT_TRUE(openbox.ready());
        waitUntil([&] { return workspace.status().usable(); });
    }
    ~ApplicationDesktopTest() override {
        for (const auto& application : workspace.runningApplications())
            if (application.bundleIdentifier &&
                application.bundleIdentifier->starts_with("org.example."))
                kill(application.pid, SIGKILL);
    }

    std::string entry(const char* name) const {
        return (folder / "data/applications" / (std::string("org.example.") + name + ".desktop"))
            .string();
    }
    platform::Environment environment() const {
        return testing::fakeEnvironment({{"DISPLAY", std::getenv("DISPLAY")},
                                         {"HOME", folder.path().string()},
                                         {"XDG_DATA_HOME", (folder / "data").string()},
                                         {"XDG_DATA_DIRS", (folder / "none").string()}});
    }

    // Runs the command on a worker, as the engine does, while Qt's loop runs here.
    PluginResult run(ApplicationCommand command, AnyCodableMap more = {}) {
        more["actionType"] = AnyCodable(static_cast<std::int64_t>(command));
        return testing::runBesideQtLoop([&] { return plugin.execute(more, {}); });
    }
    std::optional<RunningApplication> named(const std::string& id) const {
        for (auto& application : workspace.runningApplications())
            if (application.bundleIdentifier == "org.example." + id) return application;
        return std::nullopt;
    }
    std::int32_t frontPid() const {
        const auto front = workspace.frontmostApplication();
        return front ? front->pid : 0;
    }
    // Every window of `pid` as xprop reads WM_STATE.
    static bool allIconic(std::int32_t pid) {
        const auto clients = platform::PosixProcessRunner().run(
            {{"xprop", "-root", "_NET_CLIENT_LIST"}, platform::seconds(5)});
        std::istringstream words(clients.output.substr(clients.output.find('#') + 1));
        int windows = 0;
        for (std::string word; words >> word;) {
            if (word.back() == ',') word.pop_back();
            const auto owner = platform::PosixProcessRunner().run(
                {{"xprop", "-id", word, "_NET_WM_PID", "WM_STATE"}, platform::seconds(5)});
            if (owner.output.find("= " + std::to_string(pid) + "\n") == std::string::npos) continue;
            ++windows;
            if (owner.output.find("Iconic") == std::string::npos) return false;
        }
        return windows > 0;
    }

    testing::QtTestApp<QApplication> app;
    const testing::Openbox openbox;
    testing::TempFolder folder;
    platform::QtEventLoop loop;
    platform::LinuxWorkspace workspace{"qivra-pro", environment()};
    platform::QtPopupMenuPresenter menus;
    FrontApplicationRecord record;
    ApplicationPlugin plugin{loop, workspace, record, &menus};
};

TEST_F(ApplicationDesktopTest, LaunchesHidesShowsAndSwitchesRealApplications) {
    // An entry whose Exec cannot be read starts nothing.
    std::ofstream(folder / "data/applications/org.example.Broken.desktop")
        << "[Desktop Entry]\nType=Application\nName=Broken\nExec=\"unclosed %f\n";
    EXPECT_EQ(run(ApplicationCommand::launch, {{"applicationPath", AnyCodable(entry("Broken"))}})
                  .failureMessage(),
              "Could not launch org.example.Broken.desktop");

    ASSERT_EQ(
        run(ApplicationCommand::launch, {{"applicationPath", AnyCodable(entry("Field"))}}).kind(),
        PluginResult::Kind::success);
    ASSERT_TRUE(waitUntil([&] { return named("Field") && frontPid() == named("Field")->pid; }));
    const std::int32_t field = named("Field")->pid;

    ASSERT_TRUE(run(ApplicationCommand::launch, {{"applicationPath", AnyCodable(entry("Keeper"))}})
                    .isSuccess());
    ASSERT_TRUE(waitUntil([&] { return named("Keeper") && frontPid() == named("Keeper")->pid; }));
    const std::int32_t keeper = named("Keeper")->pid;

    // A second launch brings the running field forward instead of starting another.
    ASSERT_TRUE(run(ApplicationCommand::launch, {{"applicationPath", AnyCodable(entry("Field"))}})
                    .isSuccess());
    EXPECT_TRUE(waitUntil([&] { return frontPid() == field; }));
    EXPECT_EQ(named("Field")->pid, field);

    EXPECT_EQ(run(ApplicationCommand::hideFront).output(), "Hid Field.");
    EXPECT_TRUE(waitUntil([&] { return allIconic(field); }));
    EXPECT_TRUE(run(ApplicationCommand::showFront).isSuccess());
    EXPECT_TRUE(waitUntil([&] { return !allIconic(field) && frontPid() == field; }));

    // The field came forward after the keeper: the previous front is the keeper.
    ASSERT_TRUE(waitUntil([&] { return record.previousFrontBundleID() == "org.example.Keeper"; }));
    EXPECT_TRUE(run(ApplicationCommand::switchToPreviousFront).isSuccess());
    EXPECT_TRUE(waitUntil([&] { return frontPid() == keeper; }));
    EXPECT_TRUE(run(ApplicationCommand::switchToPreviousFront).isSuccess());
    EXPECT_TRUE(waitUntil([&] { return frontPid() == field; }));
}

TEST_F(ApplicationDesktopTest, RunningMenuChecksTheFrontAndActivatesTheChoice) {
    ASSERT_TRUE(run(ApplicationCommand::launch, {{"applicationPath", AnyCodable(entry("Field"))}})
                    .isSuccess());
    ASSERT_TRUE(waitUntil([&] { return named("Field").has_value(); }));
    ASSERT_TRUE(run(ApplicationCommand::launch, {{"applicationPath", AnyCodable(entry("Keeper"))}})
                    .isSuccess());
    ASSERT_TRUE(waitUntil([&] { return named("Keeper") && frontPid() == named("Keeper")->pid; }));

    std::vector<std::pair<std::string, bool>> shown;
    testing::XTestKeys keys;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !shown.empty()) return;
        for (QAction* action : menu->actions()) {
            shown.emplace_back(action->text().toStdString(), action->isChecked());
            if (action->text() == "Field") menu->setActiveAction(action);
        }
        keys.chord({XK_Return});
    });
    poll.start(50);
    EXPECT_EQ(run(ApplicationCommand::runningMenu).kind(), PluginResult::Kind::success);
    poll.stop();
    EXPECT_EQ(shown,
              (std::vector<std::pair<std::string, bool>>{{"Keeper", true}, {"Field", false}}));
    EXPECT_TRUE(waitUntil([&] { return frontPid() == named("Field")->pid; }));
}

TEST_F(ApplicationDesktopTest, QuitsPolitelyWaitsForTheKeeperAndForcesIt) {
    ASSERT_TRUE(run(ApplicationCommand::launch, {{"applicationPath", AnyCodable(entry("Field"))}})
                    .isSuccess());
    ASSERT_TRUE(waitUntil([&] { return named("Field") && frontPid() == named("Field")->pid; }));
    const std::int32_t field = named("Field")->pid;
    EXPECT_EQ(run(ApplicationCommand::relaunchFront).output(), "Relaunched Field.");
    ASSERT_TRUE(waitUntil([&] { return named("Field").has_value(); }));
    EXPECT_NE(named("Field")->pid, field);
    EXPECT_EQ(kill(field, 0), -1);

    ASSERT_TRUE(waitUntil([&] { return frontPid() == named("Field")->pid; }));
    EXPECT_EQ(run(ApplicationCommand::quitFront).output(), "Quit Field.");
    EXPECT_FALSE(named("Field"));

    ASSERT_TRUE(run(ApplicationCommand::launch, {{"applicationPath", AnyCodable(entry("Keeper"))}})
                    .isSuccess());
    ASSERT_TRUE(waitUntil([&] { return named("Keeper") && frontPid() == named("Keeper")->pid; }));
    const std::int32_t keeper = named("Keeper")->pid;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(run(ApplicationCommand::quitFront).failureMessage(),
              "Keeper did not quit (it may be asking to save documents). Turn on Force to quit "
              "without asking.");
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(11));
    EXPECT_EQ(kill(keeper, 0), 0);
    EXPECT_EQ(run(ApplicationCommand::quitFront, {{"force", AnyCodable(std::int64_t{1})}}).output(),
              "Quit Keeper.");
    EXPECT_TRUE(waitUntil([&] { return kill(keeper, 0) != 0; }));
}

}  // namespace
}  // namespace qivra::plugins
