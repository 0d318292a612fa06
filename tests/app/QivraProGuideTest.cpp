#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/AtomicFile.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/AtspiButtons.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestControls.h"

#include <X11/keysym.h>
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
    testing::FieldDesktop desktop{home.path(), QIVRA_TEST_TEXTFIELD};
    testing::AccessibilityBus bus(10);
    ASSERT_TRUE(bus.ready());
    testing::TestControls controls(QIVRA_TEST_CONTROLS, home.path() / "controls.json");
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

    const auto app = desktop.startQivraPro(QIVRA_PRO, DataStore{}, "qvGuideOverlayEnabled=true\n");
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

// The pointer rests on another program's password field, holding a
// sentinel, while the live guide and its voice are on: the guide marks the
// field itself (its highlight's band lies around the field, not around the
// guide's own overlay, which covers the screen but lets the pointer
// through), and the sentinel reaches none of Qivra Pro's logs.
TEST(QivraProGuideTest, APasswordUnderThePointerIsMarkedAndWhatItHoldsIsLoggedNowhere) {
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), QIVRA_TEST_TEXTFIELD};
    testing::AccessibilityBus bus(10);
    ASSERT_TRUE(bus.ready());
    const std::string sentinel = "SENTINEL-7f3c9a";
    testing::ChildProcess controls(
        {QIVRA_TEST_CONTROLS, (home.path() / "controls.json").string(), "0", "0", sentinel},
        {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"});
    testing::AtspiButtons screenReader;
    std::optional<testing::AtspiButtons::Rect> field;
    ASSERT_TRUE(testing::eventually(
        [&] {
            field = screenReader.frameOf(controls.pid(), "Password", ATSPI_ROLE_PASSWORD_TEXT);
            return field.has_value();
        },
        20));
    const auto app = desktop.startQivraPro(
        QIVRA_PRO, DataStore{}, "qvGuideOverlayEnabled=true\nqvVerbalGuideSpeakUnderPointer=true\n",
        {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});
    ASSERT_FALSE(overlayWindow().empty()) << "no overlay window";
    testing::XTestKeys user;
    user.move(field->x + field->width / 2, field->y + field->height / 2);
    // The highlight is 10 px wider than the field, its 3 px band drawn
    // opaque orange without a compositor.
    const auto bandPixel = [&] {
        return testing::commandOutput(
            "import -window root -crop 1x1+" + std::to_string(field->x - 4) + "+" +
            std::to_string(field->y + field->height / 2) + " +repage txt:- | tail -n 1");
    };
    EXPECT_TRUE(testing::eventually([&] {
        return bandPixel().find("srgb(255,149,0)") != std::string::npos;
    })) << bandPixel();
    for (const auto* log : {"state/QivraPro/qivra_debug.log", "data/Qivra2/ActivityReport.json"})
        EXPECT_EQ(platform::readWholeFile(home.path() / log).value_or("").find(sentinel),
                  std::string::npos)
            << log;
}

// A monitor added while the overlay shows: the window widens to the union
// of the screens.
TEST(QivraProGuideTest, AnAddedMonitorWidensTheOverlay) {
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), QIVRA_TEST_TEXTFIELD};
    const auto app = desktop.startQivraPro(QIVRA_PRO, DataStore{}, "qvGuideOverlayEnabled=true\n");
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
    testing::FieldDesktop desktop{home.path(), QIVRA_TEST_TEXTFIELD};
    testing::ChildProcess compositor({"xcompmgr"});
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Atom manager = XInternAtom(display, "_NET_WM_CM_S0", False);
    const bool composited =
        testing::eventually([&] { return XGetSelectionOwner(display, manager) != None; });
    XCloseDisplay(display);
    ASSERT_TRUE(composited) << "xcompmgr never took the screen";
    const auto app = desktop.startQivraPro(QIVRA_PRO, DataStore{}, "qvGuideOverlayEnabled=true\n");
    const std::string id = overlayWindow();
    ASSERT_FALSE(id.empty()) << "no overlay window";
    EXPECT_NE(testing::commandOutput("xwininfo -id " + id).find("Depth: 32"), std::string::npos);
}

// Super+Alt+E pressed while the editor has the keyboard explains once: one
// listener observes the key (no second one, no grab).
TEST(QivraProGuideTest, SuperAltEInTheEditorExplainsOnce) {
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), QIVRA_TEST_TEXTFIELD};
    const auto app = desktop.startQivraPro(QIVRA_PRO, DataStore{}, "qvOpenEditorAtLaunch=true\n");
    ASSERT_TRUE(testing::eventually(
        [&] { return testing::activeWindowPid() == app->process().pid(); }, 20));
    const auto explanations = [&] {
        const auto log =
            platform::readWholeFile(home.path() / "state/QivraPro/qivra_debug.log").value_or("");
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

// A copy run from the build tree gets its updates from the product's page:
// "Check for Updates..." in the editor hands that page to the user's
// browser (here a script that records what it was given).
TEST(QivraProGuideTest, CheckForUpdatesOpensTheProductPageForABuildTreeCopy) {
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), QIVRA_TEST_TEXTFIELD};
    testing::AccessibilityBus bus(10);
    ASSERT_TRUE(bus.ready());
    const auto browser = home.path() / "browser";
    const auto opened = home.path() / "opened";
    std::ofstream(browser) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    const auto app =
        desktop.startQivraPro(QIVRA_PRO, DataStore{}, "qvOpenEditorAtLaunch=true\n",
                              {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1",
                               "BROWSER=" + browser.string(), "XDG_CURRENT_DESKTOP="});
    testing::AtspiButtons screenReader;
    testing::XTestKeys user;
    const auto click = [&](const std::string& name, std::optional<AtspiRole> role) {
        std::optional<testing::AtspiButtons::Point> point;
        const bool found = testing::eventually(
            [&] {
                point = screenReader.centreOf(app->process().pid(), name, role);
                return point.has_value();
            },
            20);
        if (found) user.click(point->x, point->y, 1);
        return found;
    };
    // The menu bar takes clicks once the editor is the active window.
    ASSERT_TRUE(testing::eventually(
        [&] { return testing::activeWindowPid() == app->process().pid(); }, 20));
    ASSERT_TRUE(click("Qivra Pro", std::nullopt)) << "the editor's application menu";
    ASSERT_TRUE(click("Check for Updates...", std::nullopt));
    std::string pages;
    EXPECT_TRUE(testing::eventually([&] {
        pages = platform::readWholeFile(opened).value_or("");
        return !pages.empty();
    })) << "the browser was never asked";
    EXPECT_EQ(pages, "https://" QIVRA_MANUAL_HOST "/\n");
}

}  // namespace
}  // namespace qivra
