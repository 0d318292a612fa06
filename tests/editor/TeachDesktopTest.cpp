// Teaching on a real desktop: Xvfb (from the desktop session), openbox, the
// AT-SPI bus and the Qt controls; the user's clicks, keys and scrolling
// injected through XTEST, heard by the X11 listener.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "coach/core/LLMClient.h"
#include "coach/core/UnsupportedOnDeviceRuntime.h"
#include "editor/teach-skills/TeachRecorder.h"
#include "platform/linux/X11GlobalInputSource.h"
#include "platform/net/CurlHttpClient.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/LinuxObservation.h"
#include "tests/support/Openbox.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"
// Xlib last: its macros (None, Bool…) break the headers above.
#include <X11/keysym.h>

#include "tests/support/TestTree.h"
#include "tests/support/XTestKeys.h"

namespace qivra::editor {
namespace {

using testing::waitUntil;

const std::string sentinel = "Sentinel-in-the-field";
const std::string typedSecret = "typed-secret-7";

TEST(TeachDesktopTest, ARecordingOfTheControlsKeepsThePasswordOut) {
    testing::QtTestApp<QApplication> app;
    const testing::Openbox openbox;
    testing::AccessibilityBus bus;
    ASSERT_TRUE(openbox.ready());
    ASSERT_TRUE(bus.ready());
    testing::TempFolder folder;
    testing::LinuxObservation desktop{folder.path()};
    auto started = testing::startObservedControls(desktop.workspace,
                                                  qivra::testing::inBuildTree(QIVRA_TEST_CONTROLS),
                                                  folder / "controls.json", sentinel);
    ASSERT_TRUE(started);
    const auto controls = std::move(started->process);
    const auto password = *started->password;
    const auto search =
        testing::AtspiButtons().centreOf(controls->pid(), "Search", ATSPI_ROLE_TEXT);
    ASSERT_TRUE(search);
    const std::string name =
        desktop.workspace.application(controls->pid())->localizedName.value_or("Unknown");

    platform::X11GlobalInputSource input;
    platform::CurlHttpClient http;
    tovira::UnsupportedOnDeviceRuntime runtime;
    const tovira::LLMClient client(http, runtime);
    TeachRecorder recorder({input,
                            desktop.workspace,
                            {desktop.accessibility, desktop.workspace, desktop.windows,
                             desktop.pointer, desktop.loop, desktop.monotonic},
                            desktop.loop,
                            desktop.monotonic,
                            desktop.loop,
                            desktop.loop,
                            client,
                            [](auto use) { use(tovira::CoachConfig{}); }});
    ASSERT_TRUE(recorder.inputStatus().available) << recorder.inputStatus().message;
    recorder.startRecording();
    ASSERT_TRUE(*recorder.isRecording);

    testing::XTestKeys user;
    const auto heard = [&](std::size_t count) {
        return waitUntil([&] { return recorder.events->size() >= count; }, 30);
    };
    user.click(search->x, search->y);
    ASSERT_TRUE(heard(2));
    // Typing counts as a password until the focus is read, so the scroll
    // that ends the run comes before the next click: as a person's pause.
    user.type("hello");
    user.click(search->x, search->y, 4);
    ASSERT_TRUE(heard(4));
    user.click(password.x, password.y);
    ASSERT_TRUE(heard(5));
    user.type(typedSecret);
    user.chord({XK_Control_L, XK_s});
    ASSERT_TRUE(heard(7));
    recorder.stopRecording();

    std::vector<std::string> rows;
    for (const auto& event : *recorder.events)
        rows.push_back(event.summary());
    EXPECT_EQ(rows, (std::vector<std::string>{"Switch to " + name, "Click on \"Search\" in " + name,
                                              "Type \"hello\" in " + name, "Scroll in " + name,
                                              "Click on \"Password\" in " + name,
                                              "Type \"[secure text]\" in " + name,
                                              "Press Ctrl+s in " + name}));
    const std::string prompt = recorder.buildPrompt();
    for (const auto& secret : {sentinel, typedSecret}) {
        EXPECT_EQ(prompt.find(secret), std::string::npos) << secret;
        for (const auto& event : *recorder.events)
            EXPECT_EQ(event.keyString.value_or("").find(secret), std::string::npos) << secret;
    }
}

}  // namespace
}  // namespace qivra::editor
