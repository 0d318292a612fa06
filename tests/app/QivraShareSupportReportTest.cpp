// qivra-share's support report on a real display: its machine facts are
// read from the X server and the session's buses, never left "unknown"
// where a reading works.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "models/store/DataStore.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/BareSessionBus.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"
// Xlib last: its macros (None, Bool…) break other headers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace qivra {
namespace {

using nlohmann::json;

// The "environment" of the report qivra-share writes for an empty library,
// run with `prefix` before it (variables to set or unset).
json reportedEnvironment(const testing::TempFolder& home, const std::string& prefix = {}) {
    const auto store = home.path() / "DataStore.json";
    std::ofstream(store) << DataStore{}.encodeDocument();
    const std::string text = testing::commandOutput(
        prefix + " HOME='" + home.path().string() + "' '" +
        testing::inBuildTree(QIVRA_SHARE).string() + "' support-report '" + store.string() + "'");
    const auto report = json::parse(text, nullptr, false);
    return report.is_object() ? report["environment"] : json(text);
}

// Locks or unlocks Caps Lock through `display`, which stays open: the X
// server resets its keyboard once its last client leaves.
void lockCaps(Display* display, bool locked) {
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    ASSERT_TRUE(XkbQueryExtension(display, &opcode, &event, &error, &major, &minor));
    ASSERT_TRUE(XkbLockModifiers(display, XkbUseCoreKbd, LockMask, locked ? LockMask : 0));
    XSync(display, False);
}

TEST(QivraShareSupportReportTest, ReadsTheKeyboardAndTheAccessibilityBus) {
    testing::TempFolder home;
    // A session bus that starts no accessibility bus by itself.
    testing::BareSessionBus session(home.path());
    ASSERT_TRUE(session.ready());
    std::string layout =
        testing::commandOutput("setxkbmap -query | sed -n 's/^layout: *//p' | cut -d, -f1");
    while (!layout.empty() && layout.back() == '\n')
        layout.pop_back();
    ASSERT_FALSE(layout.empty());
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    ASSERT_NE(display, nullptr);
    lockCaps(display.get(), true);

    auto environment = reportedEnvironment(home);
    EXPECT_FALSE(environment.contains("macOS")) << environment.dump();
    EXPECT_TRUE(environment.value("os", "").starts_with(
        testing::commandOutput(". /etc/os-release && printf %s \"$PRETTY_NAME\"")))
        << environment.dump();
    EXPECT_EQ(environment["keyboardLayoutID"], layout);
    EXPECT_EQ(environment["capsLockOn"], "true");
    EXPECT_EQ(environment["keyboardMonitoring"], "true");
    EXPECT_EQ(environment["accessibilityGranted"], "false");
    EXPECT_EQ(environment["engineRunning"], "false");

    lockCaps(display.get(), false);
    testing::AccessibilityBus bus;
    ASSERT_TRUE(bus.ready());
    environment = reportedEnvironment(home);
    EXPECT_EQ(environment["capsLockOn"], "false");
    EXPECT_EQ(environment["accessibilityGranted"], "true");

    // Without a display the keyboard cannot be read: only those are unknown.
    environment = reportedEnvironment(home, "env -u DISPLAY");
    EXPECT_EQ(environment["keyboardLayoutID"], "unknown");
    EXPECT_EQ(environment["capsLockOn"], "unknown");
    EXPECT_EQ(environment["keyboardMonitoring"], "false");
    EXPECT_EQ(environment["accessibilityGranted"], "true");
}

}  // namespace
}  // namespace qivra
