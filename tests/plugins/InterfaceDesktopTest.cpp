#include <signal.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTimer>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include <X11/keysym.h>
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/LinuxScriptHost.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/X11KeySynth.h"
#include "platform/linux/X11PointerSynth.h"
#include "platform/linux/X11WindowServer.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/QtPopupMenuPresenter.h"
#include "platform/qt/QtScreen.h"
#include "plugins/apps-windows-ui/accessibility/AccessibilityElements.h"
#include "plugins/apps-windows-ui/menu-bar/MenuPlugin.h"
#include "plugins/apps-windows-ui/mouse/MousePlugin.h"
#include "plugins/apps-windows-ui/ui-elements/InterfacePlugin.h"
#include "plugins/apps-windows-ui/windows/WindowPlugin.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeEnvironment.h"
#include "tests/support/Openbox.h"
#include "tests/support/OuterFrame.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"

#include "tests/support/TestTree.h"
#include "tests/support/XTestKeys.h"

namespace qivra::plugins {
namespace {

using nlohmann::json;
using testing::outerFrame;
using testing::waitUntil;

// The controls application in one toolkit: the command that starts it
// writing its state to a file.
struct Toolkit {
    const char* name;
    const char* program;
};

// A mouse command of `count` clicks at (x, y) on the screen, a millisecond apart.
AnyCodableMap clicksAt(double x, double y, int count) {
    const AnyCodable click =
        AnyCodable::Dictionary{{"moveType", 0}, {"x", x}, {"y", y}, {"pauseAfter", 0.001}};
    return {{"coordSystem", 1},
            {"movements", AnyCodable::Array(static_cast<std::size_t>(count), click)}};
}

// The first element at or below `root`, depth first, that `wanted` accepts.
template <class F>
platform::AXElement firstElement(platform::Accessibility& reads, const platform::AXElement& root,
                                 F wanted) {
    platform::AXElement found;
    const auto walk = [&](const auto& self, const platform::AXElement& element, int depth) -> void {
        if (found || depth > ElementSearch::depthBudget) return;
        if (wanted(element)) found = element;
        for (const auto& child : axElementArray(reads, element, "AXChildren"))
            self(self, child, depth + 1);
    };
    walk(walk, root, 0);
    return found;
}

// The UI-element commands against the controls application of each toolkit on the AT-SPI bus,
// under openbox on Xvfb, with the real pointer, keys and clipboard.
class InterfaceDesktopTest : public ::testing::TestWithParam<Toolkit> {
protected:
    InterfaceDesktopTest() {
        const auto entries = folder / "data/applications";
        std::filesystem::create_directories(entries);
        std::ofstream(entries / "org.example.Controls.desktop")
            << "[Desktop Entry]\nType=Application\nName=Controls\nExec=env "
            << "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "
            << qivra::testing::inBuildTree(GetParam().program).string() << " \"" << state().string()
            << "\"\n";
        // The controls with two more plain windows.
        std::ofstream(entries / "org.example.Windows.desktop")
            << "[Desktop Entry]\nType=Application\nName=Windows\nExec=env "
            << "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "
            << qivra::testing::inBuildTree(GetParam().program).string() << " \""
            << (folder / "windows.json").string() << "\" 0 2\n";
        std::ofstream(entries / "org.example.Field.desktop")
            << "[Desktop Entry]\nType=Application\nName=Field\nExec="
            << qivra::testing::inBuildTree(QIVRA_TEST_TEXTFIELD).string() << " \""
            << (folder / "field.txt").string() << "\"\n";
        waitUntil([&] { return workspace.status().usable(); });
    }
    ~InterfaceDesktopTest() override {
        for (const auto& application : workspace.runningApplications())
            if (application.bundleIdentifier == controlsID ||
                application.bundleIdentifier == "org.example.Field" ||
                application.bundleIdentifier == "org.example.Windows")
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
        return testing::runBesideQtLoop([&] { return command.execute(data, {}); });
    }
    // Starts the controls (or another entry of them) and waits until openbox
    // manages its window (waking openbox, see Openbox::wake), the window is
    // on the bus and it is the front application. Remembers what the
    // workspace calls it.
    std::int32_t startControls(const char* name = "Controls") {
        const std::int32_t pid = workspace.openApplication(entry(name), {}).value_or(0);
        EXPECT_TRUE(waitUntil(testing::Openbox::woken([&] {
            const auto started = workspace.application(pid);
            if (started && started->bundleIdentifier) controlsID = *started->bundleIdentifier;
            return !controlsID.empty();
        })));
        EXPECT_TRUE(waitUntil([&] {
            const auto windows =
                accessibility.attribute(accessibility.applicationElement(pid), "AXWindows");
            const auto* list = std::get_if<platform::AXElementList>(&windows);
            return list && !list->empty();
        }));
        // The commands act on the front application, the one whose window
        // the window manager reports active. The toolkit marks its window
        // active on the bus once it has the focus, which can be before
        // openbox has named it active on the root window.
        EXPECT_TRUE(waitUntil(testing::Openbox::woken([&] {
            const auto front = workspace.frontmostApplication();
            return front && front->pid == pid;
        })));
        return pid;
    }

    // The click counter of the controls, in screen coordinates.
    std::optional<AXFrame> clickCounter() {
        ElementSearch search(accessibility, workspace, record);
        const auto found = search.findElement(
            {{"title", "Clicks"}, {"role", "AXStaticText"}, {"applicationPath", controlsID}});
        return found ? axFrame(accessibility, found) : std::nullopt;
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
    platform::CachedReads cached{accessibility};
    platform::X11PointerSynth pointer;
    platform::X11KeySynth keys{std::make_shared<platform::OwnKeyEvents>()};
    platform::QtClipboard clipboard{loop};
    platform::LinuxScriptHost scripts{folder.path()};
    FrontApplicationRecord record;
    platform::X11WindowServer windowServer{environment(), workspace};
    InterfacePlugin plugin{loop, accessibility, workspace, record,       pointer,
                           keys, clipboard,     scripts,   &windowServer};
    platform::QtScreen screen;
    WindowPlugin windows{loop, accessibility, workspace, record, pointer, &screen};
    MousePlugin mouse{loop, accessibility, workspace, record, pointer, &screen};
    platform::QtPopupMenuPresenter popupMenus;
    TypingTargetContext typingTarget;
    MenuPlugin menus{loop, accessibility, workspace, typingTarget, record, &popupMenus};
};

TEST_P(InterfaceDesktopTest, WorksTheControlsOfAnApplication) {
    startControls();
    // The "Later" button shows up one second after start.
    EXPECT_EQ(run({{"actionType", 7}, {"title", "Later"}, {"role", "AXButton"}, {"timeout", 10}})
                  .output(),
              "\u201cLater\u201d appeared.");

    EXPECT_EQ(run({{"actionType", 0}, {"title", "Save"}}).output(),
              "Did the UI Element command. \u201cSave\u201d.");
    EXPECT_TRUE(waitUntil([&] { return controls().value("saves", 0) == 1; })) << controls().dump();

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
    EXPECT_TRUE(waitUntil([&] { return controls().value("volume", 0) == 50; }))
        << controls().dump();

    EXPECT_EQ(run({{"actionType", 6}, {"title", "Status"}, {"role", "AXStaticText"}}).output(),
              "Status: idle");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Status: idle");
}

TEST_P(InterfaceDesktopTest, ReadsTheTreeAheadAndAnswersCachedReadsFromIt) {
    const std::int32_t pid = startControls();
    const platform::AXElement app = accessibility.applicationElement(pid);
    // The check box, looked for with cached reads only.
    const auto syncBox = [&] {
        return firstElement(cached, app, [&](const platform::AXElement& element) {
            return axStringAttribute(cached, element, "AXRole") == "AXCheckBox" &&
                   axStringAttribute(cached, element, "AXTitle") == "Enable sync";
        });
    };
    const auto checked = [&](platform::Accessibility& reads, const platform::AXElement& box) {
        const auto value = reads.attribute(box, "AXValue");
        return std::holds_alternative<bool>(value) && std::get<bool>(value);
    };
    ASSERT_TRUE(
        accessibility.readAhead(app, ElementSearch::nodeBudget, ElementSearch::depthBudget));
    const platform::AXElement box = syncBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(checked(cached, box));
    ASSERT_EQ(accessibility.performAction(box, "AXPress"), platform::AXStatus::success);
    ASSERT_TRUE(waitUntil([&] { return controls().value("sync", false); }));
    EXPECT_FALSE(checked(cached, box)) << "the read-ahead answers until the next one";

    ASSERT_TRUE(
        accessibility.readAhead(app, ElementSearch::nodeBudget, ElementSearch::depthBudget));
    EXPECT_TRUE(checked(cached, syncBox())) << "a new read-ahead sees the change";

    // The first search of the application, through the read-ahead, finds the right control.
    EXPECT_TRUE(run({{"actionType", 2}, {"title", "Enable sync"}, {"value", "off"}}).isSuccess());
    EXPECT_TRUE(waitUntil([&] { return !controls().value("sync", true); }));

    // A hung application fails the read-ahead (within the call time-out).
    kill(pid, SIGSTOP);
    EXPECT_FALSE(
        accessibility.readAhead(app, ElementSearch::nodeBudget, ElementSearch::depthBudget));
    kill(pid, SIGCONT);
    EXPECT_TRUE(waitUntil([&] {
        return accessibility.readAhead(app, ElementSearch::nodeBudget, ElementSearch::depthBudget);
    })) << "and works again once it answers";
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
        EXPECT_EQ(runWith(windows, {{"tile", place}}).failureMessage(), std::nullopt) << place;
        // (A lambda cannot capture a structured binding before clang 16.)
        EXPECT_TRUE(waitUntil([&, &expected = expected] { return outerFrame(window) == expected; }))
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
        area = clickCounter();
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

    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // not a double click yet
    EXPECT_TRUE(click(2).isSuccess());
    EXPECT_TRUE(waitUntil([&] { return controls().value("clicks", 0) == 3; })) << controls().dump();
}

// Clicks as fast as one command makes them: the window manager's click-to-focus
// grab on the window holds the pointer after each press until it passes the
// press on, and not one click may be lost while it does.
TEST_P(InterfaceDesktopTest, EveryClickOfAFastSeriesArrives) {
    startControls();
    std::optional<AXFrame> area;
    ASSERT_TRUE(waitUntil([&] { return (area = clickCounter()).has_value(); }));
    constexpr int clicks = 200;
    EXPECT_TRUE(runWith(mouse, clicksAt(std::round(area->x + area->width / 2),
                                        std::round(area->y + area->height / 2), clicks))
                    .isSuccess());
    EXPECT_TRUE(waitUntil([&] { return controls().value("clicks", 0) == clicks; }))
        << controls().dump();
}

TEST_P(InterfaceDesktopTest, APopUpCopyOfTheMenuBarPressesTheRealItem) {
    startControls();
    // A person opens File with the keys and picks Save… in the copy.
    testing::XTestKeys user;
    std::vector<std::string> bar, file;
    bool steppedIn = false;
    int ticks = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Half a minute without getting there: closed, so the test fails instead of hanging.
        if (++ticks > 600) {
            if (menu) user.chord({XK_Escape});
            return;
        }
        if (!menu || menu->actions().isEmpty()) return;
        std::vector<std::string> titles;
        for (QAction* action : menu->actions())
            titles.push_back(action->text().toStdString());
        if (bar.empty() && titles.front() == "File") {
            bar = titles;
            user.chord({XK_Down});
            user.chord({XK_Right});
        } else if (file.empty() && titles.front() == "Save\u2026") {
            if (menu->activeAction() == menu->actions().front()) {
                file = titles;
                user.chord({XK_Return});
            } else if (!menu->activeAction() && !steppedIn) {
                steppedIn = true;
                user.chord({XK_Down});
            }
        }
    });
    poll.start(50);
    const auto shown = runWith(menus, {{"actionType", 1}, {"applicationPath", controlsID}});
    poll.stop();
    EXPECT_TRUE(shown.isSuccess()) << shown.failureMessage().value_or("");
    EXPECT_EQ(bar, std::vector<std::string>{"File"});
    EXPECT_EQ(file, (std::vector<std::string>{"Save\u2026", "Export", "Recent"}));
    EXPECT_TRUE(waitUntil([&] { return controls().value("menuSaves", 0) == 1; }, 10))
        << controls().dump();
}

// Neither toolkit shows its scroll area's bars beside the window's own
// controls (Qt shows it as a plain group, GTK deep inside its boxes), so the
// front window is scrolled with the wheel, where the pointer is.
TEST_P(InterfaceDesktopTest, ScrollsTheFrontWindowWithTheWheel) {
    const std::int32_t pid = startControls();
    const auto focusedWindow = [&] {
        return axElementAttribute(accessibility, accessibility.applicationElement(pid),
                                  "AXFocusedWindow");
    };
    // The scroll area, named alike in both toolkits.
    const auto lines = [&] {
        return firstElement(
            accessibility, focusedWindow(), [&](const platform::AXElement& element) {
                return axStringAttribute(accessibility, element, "AXTitle") == "Lines";
            });
    };
    std::optional<AXFrame> area;
    ASSERT_TRUE(waitUntil([&] { return (area = axFrame(accessibility, lines())).has_value(); }));
    ASSERT_TRUE(pointer.post({.at = {area->x + area->width / 3, area->y + area->height / 2}}));
    const auto scrolled = [&] { return controls().value("scrolled", -1); };
    EXPECT_EQ(
        runWith(windows, {{"subAction", "scrollDown"}, {"scrollCount", 3}}).output(),
        "Scrolled down in " + workspace.frontmostApplication()->localizedName.value_or("") + ".");
    EXPECT_TRUE(waitUntil([&] { return scrolled() > 0; }, 10));
    // Three lines are far from the end of two hundred: to the end, and back up.
    EXPECT_TRUE(runWith(windows, {{"subAction", "scrollBottom"}}).isSuccess());
    int end = 0;
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto state = controls();
            end = state.value("scrollEnd", 0);
            return end > 0 && state.value("scrolled", -1) == end;
        },
        10))
        << controls().dump();
    // A thousand wheel clicks keep it busy a while: until it answers the bus again.
    EXPECT_TRUE(waitUntil([&] { return focusedWindow() != nullptr; }));
    EXPECT_EQ(runWith(windows, {{"subAction", "scrollUp"}, {"scrollCount", 3}}).failureMessage(),
              std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return scrolled() < end; }, 10));
    EXPECT_TRUE(runWith(windows, {{"subAction", "scrollTop"}}).isSuccess());
    EXPECT_TRUE(waitUntil([&] { return scrolled() == 0; }, 10)) << controls().dump();
}

TEST_P(InterfaceDesktopTest, CyclesThroughTheWindowsOfTheFrontApplication) {
    const std::int32_t pid = startControls("Windows");
    // The active window of the application, once it is on top of its others.
    const auto active = [&]() -> std::uint64_t {
        const auto listed = workspace.windows(pid);
        return listed.size() == 3 && listed.front().active ? listed.front().id : 0;
    };
    // The application asks for its main window to be activated once it is
    // mapped; that request reaches openbox before the window has the focus,
    // so once it has, no request of the application's comes after ours.
    const auto settled = [&] {
        std::ifstream in(folder / "windows.json");
        const json state = json::parse(in, nullptr, false);
        return state.is_object() && state.value("active", false);
    };
    ASSERT_TRUE(waitUntil(testing::Openbox::woken([&] { return settled() && active() != 0; })));
    const std::string name = workspace.frontmostApplication()->localizedName.value_or("");
    std::vector<std::uint64_t> seen{active()};
    for (int step = 0; step < 3; ++step) {
        EXPECT_EQ(runWith(windows, {{"subAction", "next"}}).output(),
                  "Switched to the next window in " + name + ".");
        std::uint64_t now = 0;
        EXPECT_TRUE(waitUntil(
            [&] {
                now = active();
                return now != 0 && now != seen.back();
            },
            10));
        seen.push_back(now);
    }
    EXPECT_EQ(std::set<std::uint64_t>(seen.begin(), seen.end()).size(), 3u);
    EXPECT_EQ(seen[3], seen[0]) << "three windows, three steps: back at the first";
    // Backwards through the same windows.
    for (int step = 2; step >= 0; --step) {
        EXPECT_TRUE(runWith(windows, {{"actionType", 14}}).isSuccess());
        EXPECT_TRUE(waitUntil([&] { return active() == seen[step]; }, 10)) << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Toolkits, InterfaceDesktopTest,
                         ::testing::Values(Toolkit{"Qt", QIVRA_TEST_CONTROLS},
                                           Toolkit{"GTK", QIVRA_TEST_GTK_CONTROLS}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qivra::plugins
