#include <signal.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/LinuxScriptHost.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/X11KeySynth.h"
#include "platform/linux/X11PointerSynth.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/QtScreen.h"
#include "plugins/apps-windows-ui/menu-bar/MenuPlugin.h"
#include "plugins/apps-windows-ui/mouse/MousePlugin.h"
#include "plugins/apps-windows-ui/ui-elements/InterfacePlugin.h"
#include "plugins/apps-windows-ui/windows/WindowPlugin.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/FakeEnvironment.h"
#include "tests/support/Openbox.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"

namespace qivra::plugins {
namespace {

using nlohmann::json;
using testing::waitUntil;

// The controls application in one toolkit: the command that starts it
// writing its state to a file.
struct Toolkit {
    const char* name;
    const char* program;
};

// The UI-element commands against a QtWidgets application on the AT-SPI bus, under openbox on Xvfb,
// with the real pointer, keys and clipboard.
class InterfaceDesktopTest : public ::testing::TestWithParam<Toolkit> {
protected:
    InterfaceDesktopTest() {
        const auto entries = folder / "data/applications";
        std::filesystem::create_directories(entries);
        std::ofstream(entries / "org.example.Controls.desktop")
            << "[Desktop Entry]\nType=Application\nName=Controls\nExec=env "
            << "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 " << GetParam().program << " \""
            << state().string() << "\"\n";
        std::ofstream(entries / "org.example.Field.desktop")
            << "[Desktop Entry]\nType=Application\nName=Field\nExec=" << QIVRA_TEST_TEXTFIELD
            << " \"" << (folder / "field.txt").string() << "\"\n";
        waitUntil([&] { return workspace.status().usable(); });
    }
    ~InterfaceDesktopTest() override {
        for (const auto& application : workspace.runningApplications())
            if (application.bundleIdentifier == controlsID ||
                application.bundleIdentifier == "org.example.Field")
                kill(application.pid, SIGKILL);
    }

    std::filesystem::path state() const { return folder / "controls.json"; }
    json controls() const {
        std::ifstream in(state());
        return json::parse(in, nullptr, false);
    }
    platform::Environment environment() const {
        return testing::fakeEnvironment({{"DISPLAY", std::getenv("DISPLAY")},
                                         {"HOME", folder.path().string()},
                                         {"XDG_DATA_HOME", (folder / "data").string()},
                                         {"XDG_DATA_DIRS", (folder / "none").string()}});
    }
    std::string entry(const char* name) const {
        return (folder / "data/applications" / (std::string("org.example.") + name + ".desktop"))
            .string();
    }
    // Runs the command on a worker, as the engine does, while Qt's loop runs here.
    PluginResult run(AnyCodableMap data) {
        data["applicationPath"] = controlsID;
        return runWith(plugin, std::move(data));
    }
    PluginResult runWith(ActionPlugin& command, AnyCodableMap data) {
        return testing::runBesideQtLoop([&] { return command.execute(data); });
    }
    // Starts the controls and waits until its window is on the bus.
    // Remembers what the workspace calls it.
    std::int32_t startControls() {
        const std::int32_t pid = workspace.openApplication(entry("Controls"), {}).value_or(0);
        EXPECT_TRUE(waitUntil([&] {
            const auto started = workspace.application(pid);
            if (started && started->bundleIdentifier) controlsID = *started->bundleIdentifier;
            return !controlsID.empty();
        }));
        EXPECT_TRUE(waitUntil([&] {
            const auto windows =
                accessibility.attribute(accessibility.applicationElement(pid), "AXWindows");
            const auto* list = std::get_if<platform::AXElementList>(&windows);
            return list && !list->empty();
        }));
        return pid;
    }

    // openbox and the accessibility bus, up before anything connects to them.
    const testing::Openbox openbox;
    testing::AccessibilityBus bus;
    std::string controlsID;
    testing::QtTestApp<QApplication> app;
    testing::TempFolder folder;
    platform::QtEventLoop loop;
    platform::LinuxWorkspace workspace{"qivra-pro", environment()};
    platform::AtspiAccessibility accessibility{&workspace};
    platform::X11PointerSynth pointer;
    platform::X11KeySynth keys;
    platform::QtClipboard clipboard{loop};
    platform::LinuxScriptHost scripts{folder.path()};
    FrontApplicationRecord record;
    InterfacePlugin plugin{loop,    accessibility, workspace, record,
                           pointer, keys,          clipboard, scripts};
    platform::QtScreen screen;
    WindowPlugin windows{loop, accessibility, workspace, record, pointer, &screen};
    MousePlugin mouse{loop, accessibility, workspace, record, pointer, &screen};
    MenuPlugin menus{loop, accessibility, workspace, record, nullptr};
};

// A window's outer frame as xwininfo and xprop tell it: the client's
// geometry widened by the window manager's frame extents.
std::vector<int> outerFrame(std::uint64_t window) {
    const std::string id = std::to_string(window);
    const std::string info = testing::commandOutput("xwininfo -id " + id);
    const auto number = [&](const std::string& label) {
        const auto at = info.find(label);
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + label.size());
    };
    const std::string extents = testing::commandOutput("xprop -id " + id + " _NET_FRAME_EXTENTS");
    int left = 0, right = 0, top = 0, bottom = 0;
    if (const auto at = extents.find("= "); at != std::string::npos)
        std::sscanf(extents.c_str() + at + 2, "%d, %d, %d, %d", &left, &right, &top, &bottom);
    return {number("Absolute upper-left X:") - left, number("Absolute upper-left Y:") - top,
            number("Width:") + left + right, number("Height:") + top + bottom};
}

TEST_P(InterfaceDesktopTest, WorksTheControlsOfAQtApplication) {
    startControls();
    // The "Later" button shows up one second after start.
    EXPECT_EQ(run({{"actionType", 7}, {"title", "Later"}, {"role", "AXButton"}, {"timeout", 10}})
                  .output(),
              "\u201cLater\u201d appeared.");

    EXPECT_EQ(run({{"actionType", 0}, {"title", "Save"}}).output(),
              "Did the UI Element command. \u201cSave\u201d.");
    EXPECT_TRUE(waitUntil([&] { return controls().value("saves", 0) == 1; }));

    const std::string text = "hello w\u00f6rld \u2713";
    EXPECT_TRUE(run({{"actionType", 1}, {"title", "Search"}, {"value", text}}).isSuccess());
    EXPECT_TRUE(waitUntil([&] { return controls().value("search", "") == text; }))
        << controls().dump();

    EXPECT_TRUE(run({{"actionType", 2}, {"title", "Enable sync"}, {"value", "on"}}).isSuccess());
    EXPECT_TRUE(waitUntil([&] { return controls().value("sync", false); }));
    EXPECT_TRUE(run({{"actionType", 2}, {"title", "Enable sync"}, {"value", "on"}}).isSuccess());
    EXPECT_TRUE(controls().value("sync", false)) << "already on: left on";

    EXPECT_TRUE(run({{"actionType", 3}, {"title", "Large"}}).isSuccess());
    EXPECT_TRUE(waitUntil([&] { return controls().value("radio", "") == "Large"; }));

    EXPECT_EQ(run({{"actionType", 4}, {"title", "Volume"}, {"value", "50%"}}).output(),
              "Set the slider. \u201cVolume\u201d.");
    EXPECT_TRUE(waitUntil([&] { return controls().value("volume", 0) == 50; }));

    EXPECT_EQ(run({{"actionType", 6}, {"title", "Status"}, {"role", "AXStaticText"}}).output(),
              "Status: idle");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Status: idle");
}

TEST_P(InterfaceDesktopTest, PressesAButtonOfAnApplicationInTheBackground) {
    const std::int32_t controls = startControls();
    workspace.openApplication(entry("Field"), {});
    ASSERT_TRUE(waitUntil([&] {
        const auto front = workspace.frontmostApplication();
        return front && front->bundleIdentifier == "org.example.Field";
    }));
    EXPECT_EQ(run({{"actionType", 5}, {"title", "Save"}}).output(),
              "Did the UI Element command. \u201cSave\u201d.");
    EXPECT_TRUE(waitUntil([&] { return this->controls().value("saves", 0) == 1; }));
    // Clicking brought it forward.
    EXPECT_TRUE(waitUntil([&] {
        const auto front = workspace.frontmostApplication();
        return front && front->pid == controls;
    }));
}

TEST_P(InterfaceDesktopTest, TilesMinimizesZoomsAndClosesTheFrontWindow) {
    const std::int32_t controls = startControls();
    std::uint64_t window = 0;
    ASSERT_TRUE(waitUntil([&] {
        const auto listed = workspace.windows(controls);
        if (!listed.empty()) window = listed.front().id;
        return window != 0;
    }));
    const std::vector<std::pair<std::string, std::vector<int>>> tiles{
        {"left", {8, 8, 628, 784}},
        {"right", {644, 8, 628, 784}},
        {"top_right", {644, 8, 628, 388}}};
    for (const auto& [place, expected] : tiles) {
        EXPECT_TRUE(runWith(windows, {{"tile", place}}).isSuccess()) << place;
        EXPECT_TRUE(waitUntil([&] { return outerFrame(window) == expected; }))
            << place << ": " << ::testing::PrintToString(outerFrame(window));
    }
    EXPECT_TRUE(runWith(windows, {{"subAction", "zoom"}}).isSuccess());
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto listed = workspace.windows(controls);
            return !listed.empty() && listed.front().zoomed;
        },
        10));
    EXPECT_TRUE(runWith(windows, {{"subAction", "minimize"}}).isSuccess());
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto listed = workspace.windows(controls);
            return !listed.empty() && listed.front().minimized;
        },
        10));
    EXPECT_TRUE(workspace.setWindowMinimized(window, false));
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto front = workspace.frontmostApplication();
            return front && front->pid == controls;
        },
        10));
    EXPECT_TRUE(runWith(windows, {{"subAction", "close"}}).isSuccess());
    EXPECT_TRUE(waitUntil([&] { return !workspace.application(controls); }))
        << "closing its only window ends it";
}

TEST_P(InterfaceDesktopTest, ClicksInWindowCoordinatesAndPicksMenuItems) {
    startControls();
    // Where the click counter lies inside the window's outer frame.
    std::optional<AXFrame> area, frame;
    ASSERT_TRUE(waitUntil([&] {
        ElementSearch search(accessibility, workspace, record);
        const auto found = search.findElement(
            {{"title", "Clicks"}, {"role", "AXStaticText"}, {"applicationPath", controlsID}});
        area = found ? axFrame(accessibility, found) : std::nullopt;
        frame = mouse.targetWindowFrame(2);
        return area && frame;
    }));
    const std::string appName = workspace.frontmostApplication()->localizedName.value_or("");
    const double x = area->x + area->width / 2 - frame->x;
    const double y = area->y + area->height / 2 - frame->y;
    const auto click = [&](int type) {
        return runWith(mouse, {{"coordSystem", 2},
                               {"movements", AnyCodable::Array{AnyCodable::Dictionary{
                                                 {"moveType", type}, {"x", x}, {"y", y}}}}});
    };
    EXPECT_EQ(click(0).output(), "Did 1 mouse movement on the front window.");
    EXPECT_TRUE(waitUntil([&] { return controls().value("clicks", 0) == 1; }))
        << controls().dump() << " area " << area->x << "," << area->y << " " << area->width << "x"
        << area->height << " window " << frame->x << "," << frame->y;
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // not a double click yet
    EXPECT_TRUE(click(2).isSuccess());
    EXPECT_TRUE(waitUntil([&] { return controls().value("clicks", 0) == 3; })) << controls().dump();

    EXPECT_TRUE(runWith(menus, {{"menuPath", "File > Save\u2026"}, {"applicationPath", controlsID}})
                    .isSuccess());
    EXPECT_TRUE(waitUntil([&] { return controls().value("menuSaves", 0) == 1; }))
        << controls().dump();
    EXPECT_EQ(runWith(menus, {{"menuPath", "File > Export"}, {"applicationPath", controlsID}})
                  .failureMessage(),
              "\u201cFile > Export\u201d is disabled in " + appName +
                  " right now (greyed out), so nothing happened.");
    EXPECT_TRUE(runWith(menus, {{"menuPath", "file > recent > B"}, {"applicationPath", controlsID}})
                    .isSuccess());
    EXPECT_TRUE(waitUntil([&] { return controls().value("recent", "") == "b"; }))
        << controls().dump();
}

INSTANTIATE_TEST_SUITE_P(Toolkits, InterfaceDesktopTest,
                         ::testing::Values(Toolkit{"Qt", QIVRA_TEST_CONTROLS}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qivra::plugins
