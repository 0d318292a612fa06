#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>

#include "platform/audio/CaptureConversion.h"
#include "platform/files/AtomicFile.h"
#include "platform/linux/PocketsphinxRecognizer.h"
#include "platform/text/Joined.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/AtspiButtons.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/MonitorRecording.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/PulseServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestControls.h"

#include <X11/keysym.h>
#include "tests/support/TestTree.h"
#include "tests/support/XTestKeys.h"
// Xlib last: its macros break the headers above.
#include <X11/Xlib.h>

namespace qivra {
namespace {

// The overlay's window id once it is up, else "".
std::string overlayWindow() {
    std::string id;
    testing::eventually([&] {
        id = testing::commandOutput(
            "xdotool search --onlyvisible --name '^Live Guide Overlay$' | head -n 1");
        while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
            id.pop_back();
        return !id.empty();
    });
    return id;
}

// A user with the live guide switched on: the overlay lies above every
// window on every workspace, out of the task bar, and a click on the
// controls application below it reaches that application.
TEST(QivraProGuideTest, TheOverlayStaysAboveAndLetsClicksThrough) {
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    testing::AccessibilityBus bus(10);
    ASSERT_TRUE(bus.ready());
    testing::TestControls controls(testing::inBuildTree(QIVRA_TEST_CONTROLS),
                                   home.path() / "controls.json");
    const auto clicks = [&] { return controls.count("clicks"); };
    ASSERT_TRUE(testing::eventually([&] { return clicks() == 0; }));
    testing::AtspiButtons screenReader;
    std::optional<testing::AtspiButtons::Point> target;
    ASSERT_TRUE(testing::eventually(
        [&] {
            target = screenReader.centreOf(controls.pid(), "Clicks", std::nullopt);
            return target.has_value();
        },
        20));

    // A pixel of the desktop far from anything the overlay draws.
    const auto desktopPixel = [] {
        return testing::commandOutput(
            "import -window root -gravity SouthWest -crop 1x1+3+3 +repage txt:- | tail -n 1");
    };
    const std::string before = desktopPixel();
    ASSERT_FALSE(before.empty());

    const auto app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), DataStore{},
                                           "qvGuideOverlayEnabled=true\n");
    const std::string id = overlayWindow();
    ASSERT_FALSE(id.empty()) << "no overlay window";
    // No compositor runs: the window is shaped to what it draws, so the
    // desktop stays visible around it rather than black.
    EXPECT_EQ(desktopPixel(), before);
    std::string state;
    EXPECT_TRUE(testing::eventually([&] {
        state = testing::commandOutput("xprop -id " + id + " _NET_WM_STATE _NET_WM_DESKTOP");
        // Sticky: openbox says so with the all-desktops number rather than
        // the state.
        const bool sticky =
            state.find("_NET_WM_STATE_STICKY") != std::string::npos ||
            state.find("_NET_WM_DESKTOP(CARDINAL) = 4294967295") != std::string::npos;
        return sticky && state.find("_NET_WM_STATE_ABOVE") != std::string::npos &&
               state.find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos &&
               state.find("_NET_WM_STATE_SKIP_PAGER") != std::string::npos;
    })) << state;

    testing::XTestKeys user;
    user.click(target->x, target->y, 1);
    EXPECT_TRUE(testing::eventually([&] { return clicks() == 1; }))
        << "the click stayed in the overlay";
}

// The controls application, its password field holding a sentinel, and
// qivra-pro with the live guide and its voice on, both on the
// accessibility bus.
struct GuideOverControls {
    // Whether the field showed and qivra-pro came up with its overlay.
    ::testing::AssertionResult start() {
        if (!bus.ready()) return ::testing::AssertionFailure() << "no accessibility bus";
        if (!testing::eventually(
                [&] {
                    field =
                        screenReader.frameOf(controls.pid(), "Password", ATSPI_ROLE_PASSWORD_TEXT);
                    return field.has_value();
                },
                20))
            return ::testing::AssertionFailure() << "no password field";
        app = desktop.startQivraPro(
            testing::inBuildTree(QIVRA_PRO), DataStore{},
            "qvGuideOverlayEnabled=true\nqvVerbalGuideSpeakUnderPointer=true\n",
            {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});
        if (overlayWindow().empty()) return ::testing::AssertionFailure() << "no overlay window";
        return ::testing::AssertionSuccess();
    }

    const std::string sentinel = "SENTINEL-7f3c9a";
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    testing::AccessibilityBus bus{10};
    testing::ChildProcess controls{{testing::inBuildTree(QIVRA_TEST_CONTROLS),
                                    (home.path() / "controls.json").string(), "0", "0", sentinel},
                                   {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"}};
    testing::AtspiButtons screenReader;
    testing::XTestKeys user;
    std::optional<testing::AtspiButtons::Rect> field;
    std::unique_ptr<testing::QivraPro> app;
};

// The pointer rests on another program's password field while the live
// guide and its voice are on: the guide marks the field itself (its
// highlight's band lies around the field, not around the guide's own
// overlay, which covers the screen but lets the pointer through), and the
// sentinel reaches none of Qivra Pro's logs.
TEST(QivraProGuideTest, APasswordUnderThePointerIsMarkedAndWhatItHoldsIsLoggedNowhere) {
    GuideOverControls guide;
    ASSERT_TRUE(guide.start());
    auto& [sentinel, home, desktop, bus, controls, screenReader, user, field, app] = guide;
    user.move(field->x + field->width / 2, field->y + field->height / 2);
    // The highlight is 10 px wider than the field, its 3 px band drawn
    // opaque orange without a compositor.
    // (A lambda cannot capture a structured binding before clang 16.)
    const auto bandPixel = [&, &field = field] {
        return testing::commandOutput(
            "import -window root -crop 1x1+" + std::to_string(field->x - 4) + "+" +
            std::to_string(field->y + field->height / 2) + " +repage txt:- | tail -n 1");
    };
    EXPECT_TRUE(testing::eventually([&] {
        return bandPixel().find("srgb(255,149,0)") != std::string::npos;
    })) << bandPixel();
    for (const auto* log :
         {"state/qivra-pro/log/qivra_debug.log", "data/qivra-pro/store/ActivityReport.json"})
        EXPECT_EQ(platform::readWholeFile(home.path() / log).value_or("").find(sentinel),
                  std::string::npos)
            << log;
}

// A person who cannot see the panel hears what it shows: over each control
// of another program the guide's panel is a notification named after the
// control, holding the control's name, its kind, the program and how to
// hear more as text; over the password field none of it is what the field
// holds.
TEST(QivraProGuideTest, AScreenReaderReadsWhatThePanelSaysOfTheControlUnderThePointer) {
    GuideOverControls guide;
    ASSERT_TRUE(guide.start());
    auto& [sentinel, home, desktop, bus, controls, screenReader, user, field, app] = guide;
    std::optional<testing::AtspiButtons::Rect> button;
    ASSERT_TRUE(testing::eventually([&, &screenReader = screenReader, &controls = controls] {
        button = screenReader.frameOf(controls.pid(), "Save", ATSPI_ROLE_PUSH_BUTTON);
        return button.has_value();
    }));
    const struct {
        const char* name;
        testing::AtspiButtons::Rect frame;
        const char* kind;
    } cases[] = {{"Password", *field, "Text Field"}, {"Save", *button, "Button"}};
    for (const auto& c : cases) {
        user.move(c.frame.x + c.frame.width / 2, c.frame.y + c.frame.height / 2);
        std::optional<std::vector<std::string>> panel;
        EXPECT_TRUE(testing::eventually([&, &screenReader = screenReader, &app = app] {
            panel = screenReader.namesWithin(app->process().pid(), c.name, ATSPI_ROLE_NOTIFICATION);
            return panel.has_value();
        })) << "no panel named "
            << c.name;
        if (!panel) continue;
        const std::string read = platform::joined(*panel, " | ");
        for (const std::string_view expected :
             {std::string_view(c.name), std::string_view(c.kind),
              std::string_view("qivra-test-controls"),
              std::string_view("Qivra will explain this aloud after you pause here")})
            EXPECT_NE(std::find(panel->begin(), panel->end(), expected), panel->end())
                << expected << " not in " << read;
        EXPECT_EQ(read.find(sentinel), std::string::npos) << read;
    }
}

// The words of `listenedFor` that a recogniser listening to the speaker
// spotted in what `speaker` recorded (16-bit mono at 22,050 Hz).
std::set<std::string> spottedOn(const std::filesystem::path& speaker,
                                const std::vector<std::string>& listenedFor) {
    const std::string bytes = platform::readWholeFile(speaker).value_or("");
    std::vector<float> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        std::int16_t sample;
        std::memcpy(&sample, bytes.data() + 2 * i, 2);
        samples[i] = float(sample) / 32768.0f;
    }
    const auto converted = platform::convertForRecognition(samples, {22050, 1});
    if (!converted) return {};
    std::mutex mutex;
    std::condition_variable ended;
    std::set<std::string> spotted;
    bool done = false;
    platform::PocketsphinxRecognizer recognizer;
    auto task = recognizer.startWithHints("en-US", {listenedFor, true},
                                          [&](const platform::RecognitionEvent& event) {
                                              std::lock_guard lock(mutex);
                                              if (event.text && !event.text->empty())
                                                  spotted.insert(*event.text);
                                              done = done || event.isFinal || event.error;
                                              ended.notify_all();
                                          });
    for (std::size_t at = 0; at < converted->size(); at += 4096)
        task->append(
            std::span(*converted).subspan(at, std::min<std::size_t>(4096, converted->size() - at)),
            {platform::recognitionSampleRate, 1});
    task->finish();
    std::unique_lock lock(mutex);
    ended.wait_for(lock, std::chrono::seconds(60), [&] { return done; });
    return spotted;
}

// Super+Alt+E with the pointer on another program's controls, the guide's
// overlay and voice off: each control is explained aloud on the user's
// speaker (the private sound server's first sink), and a recogniser
// listening there hears what kind of control it is. Nothing is heard
// before the keys.
TEST(QivraProGuideTest, SuperAltEOverAControlExplainsItOnTheSpeaker) {
    testing::PulseServer server;
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    testing::AccessibilityBus bus(10);
    ASSERT_TRUE(bus.ready());
    testing::ChildProcess controls({testing::inBuildTree(QIVRA_TEST_CONTROLS),
                                    (home.path() / "controls.json").string(), "0", "0", "secret"},
                                   {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"});
    testing::AtspiButtons screenReader;
    const auto app =
        desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), DataStore{}, {},
                              {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});
    testing::XTestKeys user;
    const struct {
        const char* name;
        AtspiRole role;
        const char* word;
    } cases[] = {{"Save", ATSPI_ROLE_PUSH_BUTTON, "pointing at save"},
                 {"Password", ATSPI_ROLE_PASSWORD_TEXT, "pointing at password"}};
    for (const auto& c : cases) {
        std::optional<testing::AtspiButtons::Point> at;
        ASSERT_TRUE(testing::eventually(
            [&] {
                at = screenReader.centreOf(controls.pid(), c.name, c.role);
                return at.has_value();
            },
            20));
        const auto recorded = home.path() / (std::string(c.name) + ".raw");
        testing::MonitorRecording speaker(recorded);
        ASSERT_TRUE(speaker.started());
        user.move(at->x, at->y);
        EXPECT_EQ(speaker.audible(), 0.0) << "heard before the keys";
        user.chord({XK_Super_L, XK_Alt_L, XK_e});
        // The explanation is whole once a second of silence follows it.
        EXPECT_TRUE(testing::eventually([&] {
            return speaker.audible() > 1 && testing::silenceAfterSound(recorded) > 1;
        })) << c.name
            << " never explained aloud";
        speaker.stop();
        const auto spotted = spottedOn(recorded, {"pointing at save", "pointing at password"});
        EXPECT_EQ(spotted, std::set<std::string>{c.word})
            << c.name << ": spotted " << platform::joined({spotted.begin(), spotted.end()}, ", ");
    }
}

// A monitor added while the overlay shows: the window widens to the union
// of the screens.
TEST(QivraProGuideTest, AnAddedMonitorWidensTheOverlay) {
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    const auto app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), DataStore{},
                                           "qvGuideOverlayEnabled=true\n");
    const std::string id = overlayWindow();
    ASSERT_FALSE(id.empty()) << "no overlay window";
    const auto width = [&id] {
        const auto info = testing::commandOutput("xwininfo -id " + id);
        const auto at = info.find("Width: ");
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 7);
    };
    ASSERT_TRUE(testing::eventually([&] { return width() == 1280; })) << width();
    testing::commandOutput("xrandr --setmonitor extra 720/190x800/200+1280+0 none");
    EXPECT_TRUE(testing::eventually([&] { return width() == 2000; })) << width();
}

// Under a compositing manager the overlay's window has an alpha channel:
// 32 bits deep.
TEST(QivraProGuideTest, UnderACompositorTheOverlayIsTranslucent) {
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    testing::ChildProcess compositor({"xcompmgr"});
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Atom manager = XInternAtom(display, "_NET_WM_CM_S0", False);
    const bool composited =
        testing::eventually([&] { return XGetSelectionOwner(display, manager) != None; });
    XCloseDisplay(display);
    ASSERT_TRUE(composited) << "xcompmgr never took the screen";
    const auto app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), DataStore{},
                                           "qvGuideOverlayEnabled=true\n");
    const std::string id = overlayWindow();
    ASSERT_FALSE(id.empty()) << "no overlay window";
    EXPECT_NE(testing::commandOutput("xwininfo -id " + id).find("Depth: 32"), std::string::npos);
}

// The guide marks Qivra Pro's own controls too: with the editor open
// under the overlay (both windows of one program), the panel names the
// editor's tab under the pointer, not the overlay that covers the screen.
TEST(QivraProGuideTest, ThePanelNamesTheEditorsOwnControlUnderThePointer) {
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    testing::AccessibilityBus bus(10);
    ASSERT_TRUE(bus.ready());
    const auto app =
        desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), DataStore{},
                              "qvGuideOverlayEnabled=true\nqvOpenEditorAtLaunch=true\n",
                              {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});
    ASSERT_FALSE(overlayWindow().empty()) << "no overlay window";
    testing::AtspiButtons screenReader;
    std::optional<testing::AtspiButtons::Point> tab;
    ASSERT_TRUE(testing::eventually(
        [&] {
            tab = screenReader.settledCentreOf(app->process().pid(), "Palettes",
                                               ATSPI_ROLE_PAGE_TAB, 1);
            return tab.has_value();
        },
        20));
    testing::XTestKeys user;
    user.move(tab->x, tab->y);
    EXPECT_TRUE(testing::eventually([&] {
        return screenReader.namesWithin(app->process().pid(), "Palettes", ATSPI_ROLE_NOTIFICATION)
            .has_value();
    })) << "the panel describes the overlay: "
        << screenReader
               .namesWithin(app->process().pid(), "Live Guide Overlay", ATSPI_ROLE_NOTIFICATION)
               .has_value();
}

// Super+Alt+E pressed while the editor has the keyboard explains once: one
// listener observes the key (no second one, no grab).
TEST(QivraProGuideTest, SuperAltEInTheEditorExplainsOnce) {
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    const auto app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), DataStore{},
                                           "qvOpenEditorAtLaunch=true\n");
    ASSERT_TRUE(testing::eventually(
        [&] { return testing::activeWindowPid() == app->process().pid(); }, 20));
    const auto explanations = [&] {
        const auto log =
            platform::readWholeFile(home.path() / "state/qivra-pro/log/qivra_debug.log")
                .value_or("");
        int count = 0;
        for (auto at = log.find("Explain hotkey: explaining"); at != std::string::npos;
             at = log.find("Explain hotkey: explaining", at + 1))
            ++count;
        return count;
    };
    testing::XTestKeys user;
    user.chord({XK_Super_L, XK_Alt_L, XK_e});
    EXPECT_TRUE(testing::eventually([&] { return explanations() >= 1; }));
    // A second press shows that the first one was counted whole.
    user.chord({XK_Super_L, XK_Alt_L, XK_e});
    EXPECT_TRUE(testing::eventually([&] { return explanations() >= 2; }));
    EXPECT_EQ(explanations(), 2);
}

// The editor's menus as a user reaches them: qivra-pro on the field desktop
// with the editor open and in front, clicked through the accessibility bus's
// coordinates with a real pointer.
class EditorMenusOnTheDesktop {
public:
    EditorMenusOnTheDesktop(const std::filesystem::path& home,
                            const std::vector<std::string>& environment)
        : desktop_{home, testing::inBuildTree(QIVRA_TEST_TEXTFIELD)} {
        std::vector<std::string> variables{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1",
                                           "QT_ACCESSIBILITY=1", "XDG_CURRENT_DESKTOP="};
        variables.insert(variables.end(), environment.begin(), environment.end());
        app_ = desktop_.startQivraPro(testing::inBuildTree(QIVRA_PRO), DataStore{},
                                      "qvOpenEditorAtLaunch=true\n", variables);
    }
    bool ready() {
        return bus_.ready() &&
               testing::eventually([&] { return testing::activeWindowPid() == pid(); }, 20);
    }
    bool click(const std::string& name) {
        std::optional<testing::AtspiButtons::Point> point;
        const bool found = testing::eventually(
            [&] {
                point = screenReader_.centreOf(pid(), name, std::nullopt);
                return point.has_value();
            },
            20);
        if (found) user_.click(point->x, point->y, 1);
        return found;
    }
    bool shows(const std::string& name) {
        return testing::eventually(
            [&] { return screenReader_.centreOf(pid(), name, std::nullopt).has_value(); }, 20);
    }
    pid_t pid() { return app_->process().pid(); }

private:
    testing::FieldDesktop desktop_;
    testing::AccessibilityBus bus_{10};
    std::unique_ptr<testing::QivraPro> app_;
    testing::AtspiButtons screenReader_;
    testing::XTestKeys user_;
};

// A copy run from the build tree says so, and how to update it: "Check for
// Updates..." in the editor shows the source tree and the make step, and
// opens no page.
TEST(QivraProGuideTest, CheckForUpdatesSaysHowABuildTreeCopyIsUpdated) {
    testing::TempFolder home;
    const auto browser = home.path() / "browser";
    const auto opened = home.path() / "opened";
    std::ofstream(browser) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    EditorMenusOnTheDesktop editor(home.path(), {"BROWSER=" + browser.string()});
    ASSERT_TRUE(editor.ready()) << "the editor in front, on the accessibility bus";
    ASSERT_TRUE(editor.click("Qivra Pro")) << "the editor's application menu";
    ASSERT_TRUE(editor.click("Check for Updates..."));
    EXPECT_TRUE(editor.shows("Qivra Pro Runs from Its Build Tree"));
    EXPECT_TRUE(editor.shows("This copy runs from its build tree, " +
                             testing::buildRoot().string() + ", built from the source tree " +
                             testing::sourceRoot().string() + ". To update it, bring " +
                             testing::sourceRoot().string() +
                             " up to date (for example with git pull) and run make in " +
                             testing::sourceRoot().string() + " again."));
    EXPECT_EQ(testing::commandOutput("import -window root '" +
                                     testing::inBuildTree(QIVRA_TEST_OUTPUT).string() +
                                     "/check-for-updates.png' 2>&1 && echo saved"),
              "saved\n");
    ASSERT_TRUE(editor.click("OK"));
    EXPECT_FALSE(std::filesystem::exists(opened)) << "no page opened";
}

// With no browser (no application takes HTML), Help -> Qivra Pro Help shows
// the installed manual in the product's own window.
TEST(QivraProGuideTest, HelpWithoutABrowserShowsTheManualInTheProductsWindow) {
    testing::TempFolder home;
    EditorMenusOnTheDesktop editor(home.path(),
                                   {"BROWSER=", "XDG_DATA_DIRS=" + (home.path() / "none").string(),
                                    "XDG_CONFIG_DIRS=" + (home.path() / "none").string()});
    ASSERT_TRUE(editor.ready()) << "the editor in front, on the accessibility bus";
    ASSERT_TRUE(editor.click("Help"));
    ASSERT_TRUE(editor.click("Qivra Pro Help"));
    std::string window;
    EXPECT_TRUE(testing::eventually([&] {
        window = testing::commandOutput("xdotool search --onlyvisible --pid " +
                                        std::to_string(editor.pid()) +
                                        " --name '^Qivra Pro Help$' 2>/dev/null");
        return !window.empty();
    })) << "the manual's window";
    EXPECT_TRUE(editor.shows("Qivra Pro Help")) << "the window on the accessibility bus";
    EXPECT_EQ(testing::commandOutput("import -window root '" +
                                     testing::inBuildTree(QIVRA_TEST_OUTPUT).string() +
                                     "/help-window.png' 2>&1 && echo saved"),
              "saved\n");
}

}  // namespace
}  // namespace qivra
